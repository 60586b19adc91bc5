/*
 * Host-side objects for one VST3 process call: parameter changes grouped into one queue per
 * parameter, each holding its points, and a list of events. A test fills them through the set and
 * noteOn helpers or through the interface's own add calls, then passes them in the process data.
 * The plug-in reads them back through the getter calls. Reference counting is a no-op, so the
 * objects never free themselves, and the caller's stack or owner decides their lifetime.
 */
#pragma once

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <deque>
#include <utility>
#include <vector>

/** What a host hands a VST3 process call beside its audio, made by the host for one call:
    parameter changes, a queue of points per parameter, and events. The objects live on the
    host's stack for the call; the plug-in neither keeps nor releases them. */
namespace Vst3ProcessInput
{
    /** Answers queryInterface and the reference counts as an object the host owns. */
    template <typename Interface>
    class HostOwned  : public Interface
    {
    public:
        /* Only the wrapped interface and FUnknown are answered, and no reference is added because
           counting does nothing here. */
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** object) override
        {
            if (Steinberg::FUnknownPrivate::iidEqual (requested, Interface::iid) || Steinberg::FUnknownPrivate::iidEqual (requested, Steinberg::FUnknown::iid))
            {
                *object = this;
                return Steinberg::kResultOk;
            }

            *object = nullptr;
            return Steinberg::kNoInterface;
        }

        /* Both calls always report 1, so no release by the plug-in can ever destroy the object. */
        Steinberg::uint32 PLUGIN_API addRef() override   { return 1; }
        Steinberg::uint32 PLUGIN_API release() override  { return 1; }
    };

    class ParameterQueue  : public HostOwned<Steinberg::Vst::IParamValueQueue>
    {
    public:
        explicit ParameterQueue (Steinberg::Vst::ParamID idToUse) : id (idToUse) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override   { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override           { return (Steinberg::int32) points.size(); }

        /* Indices outside 0..count-1 fail without writing to offset or value. */
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset, Steinberg::Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return Steinberg::kResultFalse;

            std::tie (offset, value) = points[(size_t) index];
            return Steinberg::kResultTrue;
        }

        /* Points are appended in the order they are added, with no sorting by offset, and index
           reports the slot of the new point. */
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value, Steinberg::int32& index) override
        {
            index = getPointCount();
            points.emplace_back (offset, value);
            return Steinberg::kResultTrue;
        }

        const Steinberg::Vst::ParamID id;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    };

    class ParameterChanges  : public HostOwned<Steinberg::Vst::IParameterChanges>
    {
    public:
        Steinberg::int32 PLUGIN_API getParameterCount() override   { return (Steinberg::int32) queues.size(); }

        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
        {
            return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
        }

        /* The search is linear, so a second request for the same id returns the existing queue
           instead of creating a duplicate. */
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override
        {
            for (size_t i = 0; i < queues.size(); ++i)
            {
                if (queues[i].id == id)
                {
                    index = (Steinberg::int32) i;
                    return &queues[i];
                }
            }

            index = getParameterCount();
            /* A deque leaves existing elements in place when it grows at the end, so pointers
               returned for earlier queues stay valid. */
            return &queues.emplace_back (id);
        }

        /** One point for the parameter at the start of the block. */
        void set (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
        {
            Steinberg::int32 index = 0;
            /* The first call writes the queue's slot into index, and addPoint then overwrites it
               with the point's slot, which this helper does not use. */
            addParameterData (id, index)->addPoint (0, value, index);
        }

        std::deque<ParameterQueue> queues;
    };

    class Events  : public HostOwned<Steinberg::Vst::IEventList>
    {
    public:
        Steinberg::int32 PLUGIN_API getEventCount() override   { return (Steinberg::int32) events.size(); }

        /* The event is copied out, so the caller cannot change the stored list through it. */
        Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override
        {
            if (index < 0 || index >= getEventCount())
                return Steinberg::kResultFalse;

            e = events[(size_t) index];
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override
        {
            events.push_back (e);
            return Steinberg::kResultOk;
        }

        /** A note-on at full velocity on the first channel. */
        void noteOn (Steinberg::int32 sampleOffset, Steinberg::int16 pitch)
        {
            /* Value-initialising zeroes every field left unset, so the bus, channel, tuning and
               length are all 0. */
            Steinberg::Vst::Event e {};
            e.type = Steinberg::Vst::Event::kNoteOnEvent;
            e.sampleOffset = sampleOffset;
            e.noteOn.pitch = pitch;
            e.noteOn.velocity = 1.0f;
            /* -1 marks the note as carrying no note id. */
            e.noteOn.noteId = -1;
            events.push_back (e);
        }

        std::vector<Steinberg::Vst::Event> events;
    };
}
