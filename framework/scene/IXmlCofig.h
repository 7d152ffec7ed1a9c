// One config of a map file: the parser of one def element and what it read. XmlConfigMap makes one per
// def class and keys it by the config's class name (its ClassName constant).
#pragma once

#include <pugixml.hpp>

class IXmlCofig {
 public:
  virtual ~IXmlCofig() = default;

  // `node` is the def element. A parser that refuses its content throws MapXmlError.
  virtual void Load(const pugi::xml_node& node) = 0;
};
