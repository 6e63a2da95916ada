// The remote record's text: whatever the record holds, reading it neither crashes nor throws, and
// a record read is written back as JSON.
#include "fuzz/FuzzSupport.hpp"
#include "game/services/DataRemote.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    BQ_FUZZ_LOADER("DataRemote::parse", bq::fuzz::Never, {
        std::string problem;
        if (const std::optional<bq::DataRemote> record = bq::DataRemote::parse(text, problem))
            (void)record->toJson().dump();
    });
    return 0;
}
