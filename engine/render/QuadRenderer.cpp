/*
 * Keeps one list of the living quads: constructors append and destructors erase, so the order
 * stays that of creation.
 */
#include "engine/render/QuadRenderer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<QuadRenderer*>& Quads() {
  static std::vector<QuadRenderer*> quads;
  return quads;
}

}  // namespace

QuadRenderer::QuadRenderer() { Quads().push_back(this); }

QuadRenderer::~QuadRenderer() { std::erase(Quads(), this); }

const std::vector<QuadRenderer*>& QuadRenderer::All() { return Quads(); }

}  // namespace engine
