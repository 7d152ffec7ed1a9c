// Protocol-buffer schemas for the scripts: protoc compiles a folder's .proto files into one
// descriptor set (imports included), the bytes the scripts' pb.load takes. protoc is run directly,
// never through a shell, so a file name is only ever a file name. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bundlepack {

// Compiles `files` (paths relative to `folder`, which is also the import root) and returns the
// serialized FileDescriptorSet. Throws PackError naming `descriptionFile` and `entry` when protoc is
// missing or refuses a schema (its message included).
std::vector<std::uint8_t> CompileDescriptorSet(const std::filesystem::path& folder,
                                               const std::vector<std::string>& files,
                                               const std::string& descriptionFile, const std::string& entry);

}  // namespace bundlepack
