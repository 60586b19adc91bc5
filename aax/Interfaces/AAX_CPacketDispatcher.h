#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AAX.h"
#include "AAX_Errors.h"
#include "OwnerMutex.h"

class AAX_CEffectParameters;
class AAX_IController;

/** The data posted to one port of the effect's algorithm context. A new packet is dirty,
    holds no valid bytes and owns an 8-byte zero buffer; the buffer is never empty.
*/
class AAX_CDataPacket
{
public:
    explicit AAX_CDataPacket (AAX_CFieldIndex portId)  : mPortId (portId) {}

    [[nodiscard]] AAX_CFieldIndex GetID() const noexcept    { return mPortId; }
    [[nodiscard]] bool IsDirty() const noexcept             { return mDirty; }
    void SetDirty (bool dirty) noexcept                     { mDirty = dirty; }

    /** The number of valid bytes, posted with the packet. */
    [[nodiscard]] uint32_t GetSize() const noexcept         { return mDataSize; }
    void SetSize (uint32_t size) noexcept                   { mDataSize = size; }

    /** Resizes the buffer to size bytes (new bytes zero, never below 1) and returns its first
        byte. The valid-byte count is set separately, with SetSize.
    */
    void* GetData (uint32_t size)
    {
        mData.resize (size > 0 ? size : 1);
        return mData.data();
    }

    /** The buffer's first byte, as posted. */
    [[nodiscard]] const void* Data() const noexcept         { return mData.data(); }

private:
    AAX_CFieldIndex mPortId;
    bool mDirty = true;
    uint32_t mDataSize = 0;
    std::vector<unsigned char> mData = std::vector<unsigned char> (8);
};

//==============================================================================
/** Fills a packet from a parameter's current value. Owned by whoever registers it. */
class AAX_IPacketHandler
{
public:
    virtual ~AAX_IPacketHandler() = default;

    /** A new heap copy of the handler; the caller owns it. */
    virtual AAX_IPacketHandler* Duplicate() const = 0;

    /** Fills the packet for the parameter; 0 when the packet is ready to post. */
    virtual AAX_Result RunHandler (AAX_CParamID parameterId, AAX_CDataPacket& packet) const = 0;

protected:
    // Handlers copy themselves in Duplicate.
    AAX_IPacketHandler() = default;
    AAX_IPacketHandler (const AAX_IPacketHandler&) = default;
    AAX_IPacketHandler& operator= (const AAX_IPacketHandler&) = default;
};

/** A handler that calls a member operation of a worker object: the one taking the parameter
    identifier when set, otherwise the one taking only the packet, otherwise none
    (AAX_ERROR_NULL_OBJECT).
*/
template <class Worker>
class AAX_CPacketHandler  : public AAX_IPacketHandler
{
public:
    using PacketProc = AAX_Result (Worker::*) (AAX_CDataPacket&);
    using ParameterPacketProc = AAX_Result (Worker::*) (AAX_CParamID, AAX_CDataPacket&);

    AAX_CPacketHandler (Worker* worker, PacketProc proc) noexcept
        : mWorker (worker), mPacketProc (proc) {}

    AAX_CPacketHandler (Worker* worker, ParameterPacketProc proc) noexcept
        : mWorker (worker), mParameterPacketProc (proc) {}

    AAX_IPacketHandler* Duplicate() const override
    {
        return new AAX_CPacketHandler (*this);
    }

    AAX_Result RunHandler (AAX_CParamID parameterId, AAX_CDataPacket& packet) const override
    {
        if (mParameterPacketProc != nullptr)
            return (mWorker->*mParameterPacketProc) (parameterId, packet);

        if (mPacketProc != nullptr)
            return (mWorker->*mPacketProc) (packet);

        return AAX_ERROR_NULL_OBJECT;
    }

private:
    Worker* mWorker;
    PacketProc mPacketProc = nullptr;
    ParameterPacketProc mParameterPacketProc = nullptr;
};

//==============================================================================
/** Turns changed parameter values into packets posted to ports of the effect's algorithm.

    Binds parameter identifiers to packets (one packet per port, shared by every parameter
    registered on that port). A committed value marks its parameter's packets dirty; a flush
    fills every dirty packet through the handler of its first entry in identifier order and
    posts it through the controller.

    Owned by the effect-parameters base, which attaches it to the host's controller and to
    itself before registering packets and detaches it when the host lets go. Every operation
    holds the dispatcher's OwnerMutex, so marking on one thread and dispatching on another are
    serialised, and a handler or a post may call back into the dispatcher on the same thread.
*/
class AAX_CPacketDispatcher
{
public:
    /** Empty, unattached; runs unlocked if the operating system refuses a mutex. */
    AAX_CPacketDispatcher();
    ~AAX_CPacketDispatcher();

    /** Sets the controller packets are posted through and the effect whose parameters the
        standard handler reads. Either may be null.
    */
    void Initialize (AAX_IController* controller, AAX_CEffectParameters* effect);

    /** Forgets the controller, so that a dispatch after the host let go posts nothing. */
    void DetachController();

    /** Binds a parameter to a port with a copy of the handler (the caller keeps its own).
        Registering one identifier again adds a second entry. 0, or AAX_ERROR_NULL_ARGUMENT
        for a null handler (nothing registered).
    */
    AAX_Result RegisterPacket (AAX_CParamID parameterId, AAX_CFieldIndex portId, const AAX_IPacketHandler* handler);

    /** Binds a parameter to a port with the standard handler, WriteParameterPacket. */
    AAX_Result RegisterPacket (AAX_CParamID parameterId, AAX_CFieldIndex portId);

    /** Marks dirty the packets of every entry whose identifier equals this one. Always 0. */
    AAX_Result MarkPacketsDirty (AAX_CParamID parameterId);

    /** Fills and posts every dirty packet once, and marks it clean whatever the outcome.
        Returns the result of the last post, 0 when nothing was posted, and
        AAX_ERROR_NULL_OBJECT for a post without a controller.
    */
    AAX_Result DispatchDirtyPackets();

    /** The standard handler: writes the parameter's value in native byte order, as a bool
        (int32 1 or 0), float, int32 or double, the first its typed reads offer. 0, or
        AAX_ERROR_NULL_OBJECT without an effect, without that parameter or without any of the
        four reads (the packet then stays as it was).
    */
    AAX_Result WriteParameterPacket (AAX_CParamID parameterId, AAX_CDataPacket& packet);

private:
    struct Entry
    {
        AAX_CDataPacket* mPacket;       ///< not owned: lives in mPorts
        AAX_IPacketHandler* mHandler;   ///< owned
    };

    std::map<AAX_CFieldIndex, AAX_CDataPacket*> mPorts;
    std::multimap<std::string, Entry> mPacketEntries;
    AAX_IController* mController = nullptr;
    AAX_CEffectParameters* mEffect = nullptr;
    OwnerMutex* mMutex = nullptr;

    AAX_CPacketDispatcher (const AAX_CPacketDispatcher&) = delete;
    AAX_CPacketDispatcher& operator= (const AAX_CPacketDispatcher&) = delete;
};
