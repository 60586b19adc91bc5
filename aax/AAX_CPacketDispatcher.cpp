/*
 * Keeps one data packet per port and a multimap from parameter identifier to entries that pair a
 * port's packet with a handler that fills it. RegisterPacket creates a port's packet on first use
 * and stores a duplicate of the handler. MarkPacketsDirty flags every packet tied to an
 * identifier, and DispatchDirtyPackets runs the handlers of dirty packets and sends what they
 * wrote to the controller. Initialize supplies the controller and the effect that sending and the
 * default handler rely on. One mutex guards all of this shared state, and the dispatcher owns and
 * deletes the packets and handler copies.
 */
#include "Interfaces/AAX_CPacketDispatcher.h"

#include <cstring>
#include <memory>

#include "Interfaces/AAX_CEffectParameters.h"
#include "Interfaces/AAX_IController.h"
#include "Interfaces/AAX_IParameter.h"

AAX_CPacketDispatcher::AAX_CPacketDispatcher()
    : mMutex (OwnerMutex::Create())
{
}

AAX_CPacketDispatcher::~AAX_CPacketDispatcher()
{
    {
        const OwnerMutexLock lock (mMutex);

        for (auto& port : mPorts)
            delete port.second;

        for (auto& entry : mPacketEntries)
            delete entry.second.mHandler;

        mPorts.clear();
        mPacketEntries.clear();
    }

    // Deleted only after the lock scope above has ended, so the lock never outlives its mutex.
    delete mMutex;
    mMutex = nullptr;
}

void AAX_CPacketDispatcher::Initialize (AAX_IController* controller, AAX_CEffectParameters* effect)
{
    const OwnerMutexLock lock (mMutex);
    mController = controller;
    mEffect = effect;
}

// Later dispatches of dirty packets report AAX_ERROR_NULL_OBJECT instead of sending.
void AAX_CPacketDispatcher::DetachController()
{
    const OwnerMutexLock lock (mMutex);
    mController = nullptr;
}

//==============================================================================
AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID parameterId, AAX_CFieldIndex portId,
                                                  const AAX_IPacketHandler* handler)
{
    if (handler == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const OwnerMutexLock lock (mMutex);

    auto port = mPorts.find (portId);

    if (port == mPorts.end())
    {
        // The unique_ptr keeps ownership until the map holds the raw pointer, so an emplace that
        // throws does not leak the packet.
        auto packet = std::make_unique<AAX_CDataPacket> (portId);
        port = mPorts.emplace (portId, packet.get()).first;
        packet.release();
    }

    // The caller's handler is duplicated, so a temporary such as the one in the two-argument
    // overload may be passed.
    auto* copy = handler->Duplicate();

    // A null parameter identifier is filed under the empty string, the same key MarkPacketsDirty
    // looks up for null.
    try
    {
        // A multimap inserts after the entries of an equal key: registration order is kept.
        mPacketEntries.emplace (parameterId != nullptr ? parameterId : "", Entry { port->second, copy });
    }
    catch (...)
    {
        delete copy;
        throw;
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::RegisterPacket (AAX_CParamID parameterId, AAX_CFieldIndex portId)
{
    // The default handler writes the parameter's current value through WriteParameterPacket; only
    // its duplicate is kept.
    const AAX_CPacketHandler<AAX_CPacketDispatcher> handler (this, &AAX_CPacketDispatcher::WriteParameterPacket);
    return RegisterPacket (parameterId, portId, &handler);
}

AAX_Result AAX_CPacketDispatcher::MarkPacketsDirty (AAX_CParamID parameterId)
{
    const OwnerMutexLock lock (mMutex);

    const auto range = mPacketEntries.equal_range (parameterId != nullptr ? parameterId : "");

    // Several parameters may share one port, so one packet can be marked dirty through more than
    // one identifier.
    for (auto entry = range.first; entry != range.second; ++entry)
        entry->second.mPacket->SetDirty (true);

    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::DispatchDirtyPackets()
{
    const OwnerMutexLock lock (mMutex);
    AAX_Result result = AAX_SUCCESS;

    // Entries on one port share a packet: the first entry that finds it dirty clears it, so later
    // entries for that port skip it in this pass. The result holds only the last send's outcome; a
    // handler that fails neither sends nor changes it.
    for (auto& [parameterId, entry] : mPacketEntries)
    {
        auto& packet = *entry.mPacket;

        if (! packet.IsDirty())
            continue;

        if (entry.mHandler->RunHandler (parameterId.c_str(), packet) == AAX_SUCCESS)
            result = mController != nullptr ? mController->SendPacket (packet.GetID(), packet.Data(), packet.GetSize())
                                            : AAX_ERROR_NULL_OBJECT;

        packet.SetDirty (false);
    }

    return result;
}

AAX_Result AAX_CPacketDispatcher::WriteParameterPacket (AAX_CParamID parameterId, AAX_CDataPacket& packet)
{
    AAX_IParameter* parameter = nullptr;

    // Fails unless Initialize has supplied an effect that knows the identifier.
    if (mEffect == nullptr || mEffect->FindParameter (parameterId, &parameter) != AAX_SUCCESS || parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    // Each value goes out in the processor's own byte order, as the algorithm reads it.
    const auto write = [&packet] (const auto& value)
    {
        std::memcpy (packet.GetData (sizeof (value)), &value, sizeof (value));
        packet.SetSize (sizeof (value));
        return AAX_SUCCESS;
    };

    // The first read that succeeds decides the layout: bool goes out as a 4-byte int32 of 1 or 0,
    // float and int32 as 4 bytes, double as 8.
    if (bool value = false; parameter->ReadAsBool (&value))
        return write (static_cast<int32_t> (value ? 1 : 0));

    if (float value = 0.0f; parameter->ReadAsFloat (&value))
        return write (value);

    if (int32_t value = 0; parameter->ReadAsInt32 (&value))
        return write (value);

    if (double value = 0.0; parameter->ReadAsDouble (&value))
        return write (value);

    return AAX_ERROR_NULL_OBJECT;
}
