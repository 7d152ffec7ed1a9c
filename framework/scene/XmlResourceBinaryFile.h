// An XML text file of the content: loaded through the path cache as a text asset and handed to the
// subclass's parser. Main thread only.
#pragma once

#include <string>
#include <string_view>

class XmlResourceBinaryFile {
 public:
  virtual ~XmlResourceBinaryFile() = default;

  virtual void Load(std::string_view xmlText) = 0;

  // Loads the asset at `path` (loader type None) and parses its text. std::runtime_error naming the
  // path when the path yields no text asset; the parser's own errors are its own.
  void LoadFile(std::string_view path);

 protected:
  // The path of the last LoadFile, for the parsers' error lines; empty for text given to Load.
  const std::string& SourcePath() const { return m_sourcePath; }

 private:
  std::string m_sourcePath;
};
