#pragma once

#include <cstdio>
#include <string>

#include "mesh/ObjFile.h"

namespace Kelda {

// Writes a MeshX as Wavefront OBJ: its positions, texture set 0 and normals, each number in the
// shortest form that reads back to the same float, and every submesh's faces after the statements
// that opened it.
class ObjWriter {
public:
    // The OBJ text of `file`.
    static std::string Format(const ObjFile& file);
    // Writes `file` to `path`: a regular file (or one a link names) is replaced only once the whole text
    // is written, a device or FIFO is written through; throws ObjError (line 0) naming the path and the
    // reason when the text cannot be written, leaving a regular file as it was.
    static void WriteFile(const ObjFile& file, const std::string& path);

private:
    static void WriteThrough(const ObjFile& file, const std::string& path);
    // Writes the whole text and flushes it; false, with the reason in `why`, when the stream refuses.
    static bool WriteAll(const ObjFile& file, std::FILE* out, std::string& why);
    // WriteAll, then closes `out` whatever happens; false, with `why` where known, unless all of it was kept.
    static bool WriteAndClose(const ObjFile& file, std::FILE* out, std::string& why);
};

}  // namespace Kelda
