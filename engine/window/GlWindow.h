#pragma once
// The SDL window with its OpenGL 3.3 core context and Dear ImGui bound to both; closed in reverse on
// destruction. SDL's video subsystem is started and stopped with it (reference-counted by SDL, so
// other users of SDL are left alone).

#include <filesystem>
#include <string>

#include "engine/window/LabelFaces.h"

struct SDL_Window;
struct ImFont;
struct ImGuiContext;

namespace engine {

struct GlWindowSettings {
  std::string title;
  int width = 540;
  int height = 960;
  int x = -1;  // negative: centred
  int y = -1;
  bool resizable = true;
  std::filesystem::path fontPath;  // the labels' font; empty: the default search. Its bold and
                                   // oblique faces are the files beside it named -Bold, -Oblique
                                   // (or -Italic) and -BoldOblique (or -BoldItalic).
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // False with a message when SDL, the window, the context or ImGui cannot start.
  bool Open(const GlWindowSettings& settings, std::string& error);

  SDL_Window* Window() const { return window_; }
  void WindowSize(int& width, int& height) const;
  void DrawableSize(int& width, int& height) const;
  // Whether the display paces swaps (a virtual display may not).
  bool SetSwapInterval(int interval);
  void Swap();

  // The labels' font at its baked size (with its bold and oblique faces), and the small font for
  // panels.
  ImFont* LabelFont() const { return labelFont_; }
  const LabelFaces& LabelFonts() const { return labelFaces_; }
  ImFont* PanelFont() const { return panelFont_; }

  // A size that fits the desktop with the given aspect: the screen the game was given, scaled down.
  static void FitToDesktop(int screenWidth, int screenHeight, int& width, int& height);

 private:
  void Close();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool sdlBackend_ = false;
  bool glBackend_ = false;
  bool video_ = false;
  ImFont* labelFont_ = nullptr;
  LabelFaces labelFaces_;
  ImFont* panelFont_ = nullptr;
};

}  // namespace engine
