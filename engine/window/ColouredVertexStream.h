#pragma once
// A GL vertex array and buffer for vertices of position, texture coordinate and colour (9 floats),
// refilled every frame, and the vertex shader that reads them through a view-projection matrix.
// Sprites and billboards draw through one each. Needs a current GL context for its whole life.

#include "engine/window/GlTarget.h"

namespace engine {

class ColouredVertexStream {
 public:
  static constexpr int kFloatsPerVertex = 9;  // position, uv, colour
  // Reads aPosition, aUv, aColor; writes vUv and vColor; takes the matrix as uViewProj.
  static const char* const kVertexShader;

  ColouredVertexStream() = default;
  ~ColouredVertexStream();
  ColouredVertexStream(const ColouredVertexStream&) = delete;
  ColouredVertexStream& operator=(const ColouredVertexStream&) = delete;

  void Create();
  // Binds the array and the buffer for an upload and draw.
  void Bind() const;

 private:
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
};

}  // namespace engine
