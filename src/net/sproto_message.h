#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/sproto/sproto_wire.h"
#include "platform/util/error.h"

namespace stage {

/// A message the client encodes and decodes itself: a struct with presence marks per field. Fields the struct does not
/// know are skipped when it is decoded, so a server may add fields.
class SprotoTypeBase {
public:
    virtual ~SprotoTypeBase() = default;

    /// Appends the struct, present fields only, to `stream`; returns the bytes written.
    size_t encode(Bytes& stream) const;
    /// Clears the marks and decodes the struct at `offset`; returns the bytes it took. Throws SprotoError.
    size_t init(std::string_view data, size_t offset = 0);
    /// Every field absent.
    void clear() { _has = 0; }

protected:
    virtual void _Write(SprotoWriter& writer) const = 0;
    /// A field of this struct; a tag it does not know is skipped.
    virtual void _Read(const SprotoReader::Field& field) = 0;

    bool _Has(int tag) const { return (_has >> tag) & 1u; }
    void _Mark(int tag) { _has |= uint64_t(1) << tag; }

private:
    uint64_t _has = 0;
};

namespace SprotoType {

/// The header of every frame.
class package final : public SprotoTypeBase {
public:
    static constexpr int FIELD_COUNT = 2;

    int64_t type() const { return _type; }
    void type(int64_t value) {
        _type = value;
        _Mark(0);
    }
    int64_t session() const { return _session; }
    void session(int64_t value) {
        _session = value;
        _Mark(1);
    }
    bool HasType() const { return _Has(0); }

protected:
    void _Write(SprotoWriter& writer) const override;
    void _Read(const SprotoReader::Field& field) override;

private:
    int64_t _type = 0;
    int64_t _session = 0;
};

}  // namespace SprotoType

/// The client's empty heartbeat reply (tag 1).
struct SYSTEM_CS_HEARTBEAT {
    class request final : public SprotoTypeBase {
    public:
        static constexpr int FIELD_COUNT = 0;

    protected:
        void _Write(SprotoWriter&) const override {}
        void _Read(const SprotoReader::Field&) override {}
    };
};

/// The server's heartbeat push (tag 2): its clock in whole seconds, and its time zone.
struct SYSTEM_SC_HEARTBEAT {
    class request final : public SprotoTypeBase {
    public:
        static constexpr int FIELD_COUNT = 2;

        int64_t serverTimeTick() const { return _serverTimeTick; }
        void serverTimeTick(int64_t value) {
            _serverTimeTick = value;
            _Mark(0);
        }
        int64_t timeZone() const { return _timeZone; }
        void timeZone(int64_t value) {
            _timeZone = value;
            _Mark(1);
        }
        bool HasTimeZone() const { return _Has(1); }

    protected:
        void _Write(SprotoWriter& writer) const override;
        void _Read(const SprotoReader::Field& field) override;

    private:
        int64_t _serverTimeTick = 0;
        int64_t _timeZone = 0;
    };
};

/// The protocols compiled into the client: tag by protocol type, and the decoders of each tag's bodies.
class ProtocolBase {
public:
    using Decoder = std::unique_ptr<SprotoTypeBase> (*)(std::string_view data, size_t offset);

    template <class T>
    int GetTag() const {
        const auto found = _tags.find(typeid(T));
        if (found == _tags.end()) throw Error("no protocol " + std::string(typeid(T).name()));
        return found->second;
    }
    /// Null when the tag is unknown or its protocol has no such body.
    Decoder GetRequestDecoder(int tag) const;
    Decoder GetResponseDecoder(int tag) const;

protected:
    /// A protocol whose request body is T::request and which has no response.
    template <class T>
    void _Add(int tag) {
        _tags[typeid(T)] = tag;
        _decoders[tag] = {&_Decode<typename T::request>, nullptr};
    }

private:
    template <class Body>
    static std::unique_ptr<SprotoTypeBase> _Decode(std::string_view data, size_t offset) {
        auto body = std::make_unique<Body>();
        body->init(data, offset);
        return body;
    }

    std::unordered_map<std::type_index, int> _tags;
    std::unordered_map<int, std::pair<Decoder, Decoder>> _decoders;
};

class Protocol final : public ProtocolBase {
public:
    static const Protocol& Instance();

private:
    Protocol();
};

/// Which messages belong to the scripts: they pass through the client still packed.
struct MsgInfoDefs {
    static bool IsLuaMsgId(int id) { return id > 5000; }
    static bool IsLuaSession(int64_t session) { return session > 1000000000; }
};

}  // namespace stage
