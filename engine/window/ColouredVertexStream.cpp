/*
 * Owns one vertex array and one buffer whose interleaved layout is recorded once, in Create, to
 * match the shader's input locations. Create must run before Bind; after Bind a caller can upload
 * vertices and draw.
 */
#include "engine/window/ColouredVertexStream.h"

namespace engine {

const char* const ColouredVertexStream::kVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

ColouredVertexStream::~ColouredVertexStream() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ColouredVertexStream::Create() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Nine 4-byte floats make a stride of 36 bytes: position at byte 0, uv at 12, colour at 20.
  constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

void ColouredVertexStream::Bind() const {
  glBindVertexArray(vao_);
  // A vertex array does not remember the GL_ARRAY_BUFFER binding, so an upload needs the buffer
  // bound as well.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

}  // namespace engine
