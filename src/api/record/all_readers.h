#pragma once

#include "api/record/record.h"

#include <functional>
#include <string>
#include <vector>

namespace api {

// Every record reader of the server answers, by name ("auth.login", "buku.one", ...), as a
// function that reads an answer's "result" and writes the record back. Tests and the fuzz
// target walk it so that no reader is forgotten.
struct NamedReader {
    std::string name;
    std::function<Json(const Json &)> readAndWrite;
};
const std::vector<NamedReader> &allRecordReaders();
const NamedReader *findRecordReader(const std::string &name);

} // namespace api
