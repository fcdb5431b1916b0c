#pragma once
// The output file of an encoder that writes through stdio (LAME needs the
// FILE* to rewrite its header frame). Closed on destruction; errors come
// back as the converter's codes with a text.
#include "components/converter/ConverterTypes.h"

#include <QString>
#include <cstdio>

namespace app::conv {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { close(); }

    // Creates or replaces the file; mode as for fopen ("wb", "wb+").
    int open(const QString& path, const char* mode, QString* error);

    // Writes all bytes; 0 or kErrDestinationUnwritable.
    int put(const void* bytes, size_t size, QString* error);

    // Flushes and closes, reporting any write that failed on the way.
    int finish(QString* error);

    // Closes without looking at errors (the caller removes the file).
    void close();

    FILE* get() const { return m_file; }

private:
    FILE* m_file = nullptr;
    int m_failure = 0; // errno of the first failed write, 0 while none failed
};

} // namespace app::conv
