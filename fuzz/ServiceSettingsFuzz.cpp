// The services settings file: whatever it holds, loading it neither crashes nor throws.
#include "fuzz/FuzzSupport.hpp"
#include "platform/core/CommandLine.hpp"
#include "platform/services/ServiceSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "config/services.json");
    BQ_FUZZ_LOADER("ServiceSettings::load", bq::fuzz::Never,
                   { (void)bq::ServiceSettings::load(file, bq::Options{}, file.parent_path()); });
    return 0;
}
