/*
 * Checks reading OBJ text into a mesh, the errors for bad input, and writing a file that reads
 * back to the same geometry. The reader turns each distinct combination of position, texture and
 * normal index into one vertex, and keeps the statements it does not interpret beside the mesh.
 * Faults surface as exceptions carrying file and line. The last test sends a subdivided torus
 * through a real file, so reader and writer have to agree.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "mesh/CatmullClark.h"
#include "mesh/ObjError.h"
#include "mesh/ObjReader.h"
#include "mesh/ObjWriter.h"
#include "tests/mesh/MeshExpect.h"
#include "tests/mesh/Shapes.h"

using namespace Kelda;

namespace {

// Copies the face out, so that it can be compared with a vector literal.
std::vector<int32_t> FaceAt(const MeshX& mesh, int32_t s, int32_t f) {
    std::span<const int32_t> face = mesh.submeshes[s].faces[f];
    return {face.begin(), face.end()};
}

}  // namespace

TEST(ObjReader, ReadsPositionsCornersAndSubmeshes) {
    const char* text =
        "# two materials\n"
        "mtllib m.mtl\n"
        "o thing\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv +2 0.5 -1e-3 1.0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\n"
        "vn 0 0 1\n"
        "g top\nusemtl red\n"
        "f 1/1/1 2/2/1 3/3/1 4/1/1\n"
        "f -4/2/-1 3/3/1 5\r\n"
        "usemtl blue\n"
        "s off\n"
        "f 2//1 5//1 3//1\n"
        "l 1 2\n";
    ObjFile file = ObjReader::Parse(text, "thing.obj");
    const MeshX& mesh = file.mesh;
    EXPECT_EQ(mesh.name, "thing");
    EXPECT_EQ(mesh.content, VertexContent::pos | VertexContent::normal | VertexContent::uv0);
    ASSERT_EQ(mesh.positions.size(), 5u);
    // A leading plus sign and an exponent are accepted, and the optional fourth value is read
    // without being stored.
    EXPECT_EQ(mesh.positions[4], glm::vec3(2.0f, 0.5f, -1e-3f));
    // one vertex per distinct corner triple, in order of first use
    EXPECT_EQ(mesh.posIndices, (std::vector<int32_t>{0, 1, 2, 3, 4, 1, 4, 2}));
    ASSERT_EQ(mesh.submeshes.size(), 2u);  // "g top" and "usemtl red" open one submesh together
    // The four corners of the first face are all new, so they become vertices 0 to 3.
    EXPECT_EQ(FaceAt(mesh, 0, 0), (std::vector<int32_t>{0, 1, 2, 3}));
    // Negative indices count back from the latest entry: with five positions -4 means the second,
    // and -1 is the only normal. The corner equals 2/2/1 from the face before and reuses vertex 1.
    // The bare 5 is new and becomes vertex 4.
    EXPECT_EQ(FaceAt(mesh, 0, 1), (std::vector<int32_t>{1, 2, 4}));  // corners met before are shared
    // A missing texture index is part of the combination too, so 2//1 is not the same corner as
    // 2/2/1, and all three corners here are new.
    EXPECT_EQ(FaceAt(mesh, 1, 0), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(mesh.uvs0[4], glm::vec2(0.0f));  // a corner without texture coordinates
    EXPECT_EQ(mesh.normals[4], glm::vec3(0.0f));
    EXPECT_EQ(mesh.normals[5], glm::vec3(0, 0, 1));
    EXPECT_EQ(file.libraries, (std::vector<std::string>{"mtllib m.mtl"}));
    EXPECT_EQ(file.submeshHeaders[0], (std::vector<std::string>{"o thing", "g top", "usemtl red"}));
    // Statements gather until the next face, so the line after the material still belongs to the
    // second submesh.
    EXPECT_EQ(file.submeshHeaders[1], (std::vector<std::string>{"usemtl blue", "s off"}));
}

TEST(ObjReader, NamesTheFileAndLineOfEveryFault) {
    struct Case {
        const char* text;
        size_t line;
        const char* message;
    };
    // Lines count from 1 and blank ones count as well, which puts the fault after the empty line
    // at 4. The value 1e60 is too large for a float. In the last case the literal is cut after
    // \x7f because the E would otherwise be read as a hex digit, and the escaped question marks
    // avoid a trigraph; bytes that cannot be printed appear as question marks in the message.
    const Case cases[] = {
        {"v 0 0\n", 1, "too few values"},
        {"v 0 0 0 1 1 1 1 1\n", 1, "too many values"},
        {"v 0 zero 0\n", 1, "expected a number, found 'zero'"},
        {"v 0 0 nan\n", 1, "finite"},
        {"v 1e60 0 0\n", 1, "expected a number"},
        {"vn 0 1\n", 1, "too few values"},
        {"vt\n", 1, "too few values"},
        {"v 0 0 0\nv 1 0 0\n\nf 1 2 0\n", 4, "index 0 out of range"},
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", 3, "position index 3 out of range (2 defined so far)"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 1 2\n", 4, "position index -4"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1 2/1 3/1\n", 4, "texture index 1 out of range"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//1 2 3\n", 4, "normal index 1 out of range"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", 3, "at least three corners"},
        {"v 0 0 0\nf\n", 2, "at least three corners, this one has 0"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/ 2 3\n", 4, "empty texture index"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/x 2 3\n", 4, "expected a texture index, found 'x'"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3.5\n", 4, "expected a position index, found '3.5'"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 99999999999999999999\n", 4, "expected a position index"},
        {"# fine\nbanana 1 2 3\n", 2, "unknown statement 'banana'"},
        {"\x7f"
         "ELF\x01\x01\n",
         1, "unknown statement '?ELF\?\?'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ObjReader::Parse(c.text, "bad.obj");
            // Reached only if parsing did not throw; the test then goes on with the next case.
            ADD_FAILURE() << "no error";
        } catch (const ObjError& error) {
            EXPECT_EQ(error.File(), "bad.obj");
            EXPECT_EQ(error.Line(), c.line);
            std::string expected = "bad.obj:" + std::to_string(c.line) + ": ";
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(ObjReader, UnreadableFilesAreErrorsOfTheFile) {
    const std::string missing = "/nonexistent/kelda/none.obj";
    try {
        ObjReader::ReadFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const ObjError& error) {
        EXPECT_EQ(error.Line(), 0u);
        EXPECT_EQ(std::string(error.what()).rfind(missing + ": cannot be read", 0), 0u) << error.what();
    }
    // The temporary directory exists but is no regular file, so its contents cannot be read as
    // one.
    EXPECT_THROW(ObjReader::ReadFile(std::filesystem::temp_directory_path().string()), ObjError);
    EXPECT_THROW(ObjWriter::WriteFile(ObjFile{}, "/nonexistent/kelda/out.obj"), ObjError);
}

TEST(ObjReader, WrittenFilesReadBackToTheSameMesh) {
    for (bool attributes : {false, true}) {
        SCOPED_TRACE(attributes);
        ObjFile file;
        MeshX torus = Shapes::Torus(3, 4, attributes);
        file.mesh = CatmullClark::Subdivide(torus);
        file.mesh.name = "torus/s";
        file.submeshHeaders = {{"usemtl skin"}};
        const std::string path = (std::filesystem::temp_directory_path() / "kelda_roundtrip.obj").string();
        ObjWriter::WriteFile(file, path);
        ObjFile back = ObjReader::ReadFile(path);
        // Removed before the checks, because a failing ASSERT_EQ leaves the test at once and would
        // leave the file behind.
        std::filesystem::remove(path);
        EXPECT_EQ(back.submeshHeaders, file.submeshHeaders);
        EXPECT_EQ(back.mesh.positions, file.mesh.positions);  // shortest forms read back exactly
        ASSERT_EQ(back.mesh.submeshes[0].faces.Count(), file.mesh.submeshes[0].faces.Count());
        for (int32_t f = 0; f < back.mesh.submeshes[0].faces.Count(); ++f) {
            std::vector<int32_t> a, b;
            for (int32_t v : FaceAt(back.mesh, 0, f)) {
                // The reader numbers vertices by first use, so their numbers may differ from those
                // written. Positions keep their order in the file, so faces are compared through
                // position indices.
                a.push_back(back.mesh.posIndices[v]);
            }
            for (int32_t v : FaceAt(file.mesh, 0, f)) {
                b.push_back(file.mesh.posIndices[v]);
            }
            EXPECT_EQ(a, b) << "face " << f;
        }
        if (attributes) {
            MeshX original = file.mesh;
            // per-position normals come back per vertex, with the same values
            for (int32_t v = 0; v < back.mesh.vertexCount(); ++v) {
                // The subdivided mesh stores one normal per position, so it is indexed by the
                // position of the vertex and not by the vertex itself.
                EXPECT_EQ(back.mesh.normals[v], original.normals[back.mesh.posIndices[v]]);
            }
        }
    }
}
