// Arbitrary bytes as the "result" of an answer, fed to every record reader: a reader may refuse
// the value, never crash or hang.
#include "api/record/all_readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const api::Json result = api::parseJson(data, size);
    if (result.is_discarded())
        return 0;
    for (const auto &reader : api::allRecordReaders()) {
        try {
            const api::Json written = reader.readAndWrite(result);
            (void)written.dump();
        } catch (const api::RecordReadError &) {
        }
    }
    return 0;
}
