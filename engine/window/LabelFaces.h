#pragma once
// The faces a rich text label is drawn with. A missing face (a font without a bold or oblique file
// beside it) is null; the UI renderer then makes it from the regular one.

struct ImFont;

namespace engine {

struct LabelFaces {
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
  ImFont* italic = nullptr;
  ImFont* boldItalic = nullptr;
};

}  // namespace engine
