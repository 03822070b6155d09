// Feeds arbitrary bytes to the OBJ reader and subdivides whatever it accepts once, then writes it
// back out. Errors the kelda tool reports (bad files, meshes it cannot subdivide) are fine; any
// crash, leak or undefined behaviour is not.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "mesh/CatmullClark.h"
#include "mesh/ObjError.h"
#include "mesh/ObjReader.h"
#include "mesh/ObjWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Kelda::ObjFile file = Kelda::ObjReader::Parse(text, "fuzz.obj");
        Kelda::MeshX result = Kelda::CatmullClark::Subdivide(file.mesh);
        file.mesh = std::move(result);
        Kelda::ObjWriter::Format(file);
    } catch (const Kelda::ObjError&) {
    } catch (const std::logic_error&) {
    }
    return 0;
}
