// Any bytes, read as a stream and as each of our record files: no crash, no
// hang, a parsed model that stays a small multiple of the input, and every
// record that reads writes back to a stream that reads the same, and to JSON
// that reads back to the same JSON.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/record_json.h"
#include "core/files/record_stream.h"
#include "creations/blueprints/blueprint.h"
#include "creations/posimation/posimation.h"
#include "engine/serial/document.h"
#include "items/weapons/weapon_data.h"

namespace {

using namespace Quillmoor;

template <class R>
void readAs(std::string_view bytes) {
    R record;
    try {
        record = readRecordStream<R>(bytes);
    } catch (const eng::nrbf::FormatError&) {
        return;
    }
    std::string written = writeRecordStream(record);
    if (writeRecordStream(readRecordStream<R>(written)) != written) std::abort();
    // JSON keeps the valid elements only, so compare JSON with JSON, through
    // its text as the file command prints it.
    auto text = [](const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); };
    std::string printed = text(recordToJson(record));
    if (text(recordToJson(recordFromJson<R>(Json::parse(printed)))) != printed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        eng::nrbf::Document doc = eng::nrbf::Document::parse(bytes);
        if (doc.footprintBytes() > 32 * size + 65536) std::abort();
    } catch (const eng::nrbf::FormatError&) {
    }
    readAs<Blueprint>(bytes);
    readAs<Posimation>(bytes);
    readAs<WeaponData>(bytes);
    return 0;
}
