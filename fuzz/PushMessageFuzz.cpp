// A push message file: whatever it holds, reading it neither crashes nor throws.
#include "fuzz/FuzzSupport.hpp"
#include "platform/services/MessagingService.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)bq::fuzz::engine();
    const auto file = bq::fuzz::inputFile(data, size, "push/push.json");
    BQ_FUZZ_LOADER("MessagingService::readMessage", bq::fuzz::Never,
                   { (void)bq::MessagingService::readMessage(file); });
    return 0;
}
