/*
 * Turns messages into their wire form and back, and fills the table of protocols compiled into the
 * client. encode and init do the common work and leave the fields to each type's _Write and _Read,
 * which must agree on the tags. _Read stores through the setters, which also mark a field present,
 * so a decoded message encodes the same known fields again.
 */
#include "net/sproto_message.h"

#include "platform/util/immortal.h"

namespace stage {

size_t SprotoTypeBase::encode(Bytes& stream) const {
    SprotoWriter writer;
    _Write(writer);
    const Bytes encoded = writer.Finish();
    stream.append(encoded);
    return encoded.size();
}

// An offset equal to the data's size passes the check and gives the reader an empty view. Only the
// marks are cleared: a field absent from the data keeps its old value, so ask the marks what
// arrived.
size_t SprotoTypeBase::init(std::string_view data, size_t offset) {
    clear();
    if (offset > data.size()) throw SprotoError("a struct starts beyond the end of its frame");
    SprotoReader reader(data.substr(offset));
    while (const auto field = reader.Next()) _Read(*field);
    return reader.size();
}

namespace SprotoType {

void package::_Write(SprotoWriter& writer) const {
    if (_Has(0)) writer.Integer(0, _type);
    if (_Has(1)) writer.Integer(1, _session);
}

void package::_Read(const SprotoReader::Field& field) {
    if (field.tag == 0) type(field.AsInteger());
    if (field.tag == 1) session(field.AsInteger());
}

}  // namespace SprotoType

void SYSTEM_SC_HEARTBEAT::request::_Write(SprotoWriter& writer) const {
    if (_Has(0)) writer.Integer(0, _serverTimeTick);
    if (_Has(1)) writer.Integer(1, _timeZone);
}

void SYSTEM_SC_HEARTBEAT::request::_Read(const SprotoReader::Field& field) {
    if (field.tag == 0) serverTimeTick(field.AsInteger());
    if (field.tag == 1) timeZone(field.AsInteger());
}

ProtocolBase::Decoder ProtocolBase::GetRequestDecoder(int tag) const {
    const auto found = _decoders.find(tag);
    return found == _decoders.end() ? nullptr : found->second.first;
}

ProtocolBase::Decoder ProtocolBase::GetResponseDecoder(int tag) const {
    const auto found = _decoders.find(tag);
    return found == _decoders.end() ? nullptr : found->second.second;
}

Protocol::Protocol() {
    _Add<SYSTEM_CS_HEARTBEAT>(1);
    _Add<SYSTEM_SC_HEARTBEAT>(2);
}

const Protocol& Protocol::Instance() {
    // Allocated and never deleted, so the table can still be used by code that runs while statics
    // are destroyed at exit.
    static const Protocol& instance = *new Protocol();
    return instance;
}

}  // namespace stage
