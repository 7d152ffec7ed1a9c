// Map configs parsed straight from the text of one def element, for the parser tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

namespace test {

// `options` are pugixml's parse options: the map loader's by default.
template <class Config>
std::shared_ptr<Config> ParseDef(const std::string& def, unsigned options = pugi::parse_default) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(def.c_str(), options)) << def;
  auto config = std::make_shared<Config>();
  config->Load(document.document_element());
  return config;
}

}  // namespace test
