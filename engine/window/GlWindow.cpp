/*
 * Opens the window in layers: SDL video, the window, its GL context, the ImGui context with its
 * fonts, then ImGui's SDL and OpenGL backends. Each layer that starts is recorded in a member, and
 * Close undoes just the recorded ones in reverse, so it serves both the destructor and an Open
 * that fails halfway. The size, swap and drawable calls need a window that opened.
 */
#include "engine/window/GlWindow.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <initializer_list>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/window/GlTarget.h"

namespace engine {
namespace {

// Shared by the regular, bold and italic faces, so that they are baked at one size.
constexpr float kLabelFontPixels = 48.0f;

std::filesystem::path FindLabelFont(const std::filesystem::path& wanted) {
  // A requested path is returned without checking that it exists; the candidates are tried only
  // when none was given, and the first one found wins.
  if (!wanted.empty()) return wanted;
  static const char* const kCandidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
  };
  for (const char* c : kCandidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

// The file of one face beside the regular one ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf").
std::filesystem::path FaceBeside(const std::filesystem::path& regular, std::initializer_list<const char*> suffixes) {
  // The order of suffixes is the order of preference: italic takes "-Oblique" before "-Italic".
  // The suffix follows the whole stem, so "Face-Regular.ttf" looks for "Face-Regular-Bold.ttf".
  for (const char* suffix : suffixes) {
    std::filesystem::path p = regular.parent_path() / (regular.stem().string() + suffix + regular.extension().string());
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

}  // namespace

GlWindow::~GlWindow() { Close(); }

void GlWindow::Close() {
  // The OpenGL backend deletes its GL objects, so it goes while the context still exists, and both
  // backends go before the ImGui context they are attached to.
  if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
  if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
  if (imgui_) ImGui::DestroyContext(imgui_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Clearing the members makes a second Close do nothing, as when the destructor follows a failed
  // Open.
  glBackend_ = sdlBackend_ = video_ = false;
  imgui_ = nullptr;
  // The fonts belong to the ImGui context's atlas, so these pointers are dead once it is
  // destroyed.
  labelFont_ = panelFont_ = nullptr;
  labelFaces_ = {};
  context_ = nullptr;
  window_ = nullptr;
}

void GlWindow::FitToDesktop(int screenWidth, int screenHeight, int& width, int& height) {
  screenWidth = std::max(screenWidth, 1);
  screenHeight = std::max(screenHeight, 1);
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 800};
  // One scale for both sides keeps the aspect, and the 1.0 prevents enlarging. A 1000 by 1800
  // screen on a 2000 by 1000 desktop has limits of 1.8 and 0.5, so it opens at 500 by 900.
  const double scale = std::min({1.0, 0.9 * usable.w / screenWidth, 0.9 * usable.h / screenHeight});
  width = std::max(1, static_cast<int>(screenWidth * scale));
  height = std::max(1, static_cast<int>(screenHeight * scale));
}

bool GlWindow::Open(const GlWindowSettings& settings, std::string& error) {
  // With SDL_MAIN_HANDLED the program keeps its own main, so SDL must be told that setup is done
  // before it is initialised.
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  video_ = true;
#ifdef __EMSCRIPTEN__
  // WebGL2. The scene's multisampled target is resolved into the canvas by a blit, which WebGL
  // allows only between equal formats: the canvas gets an alpha channel like the target.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  // SDL reads these attributes when it creates the window and context, so they must all be set
  // before that.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Only negative values centre the window; 0 is a real position at the desktop's edge.
  const int x = settings.x < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : settings.x;
  const int y = settings.y < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : settings.y;
  // In a browser the window is the page's canvas, and the page's style sizes it: SDL follows
  // that size (times the device pixel ratio) while the window is resizable.
  window_ = SDL_CreateWindow(settings.title.c_str(), x, y, std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__
  // epoxy gives major times ten plus minor: 3.3 is 33, and 31 is reported as 3.1. The query needs
  // the context made current above.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the display offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    Close();
    return false;
  }
#endif
  Log::Info(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // Added first, because ImGui draws with the first font in the atlas unless told otherwise.
  panelFont_ = io.Fonts->AddFontDefault();
  const std::filesystem::path fontPath = FindLabelFont(settings.fontPath);
  if (!fontPath.empty()) labelFont_ = io.Fonts->AddFontFromFileTTF(fontPath.string().c_str(), kLabelFontPixels);
  // Without a label font the panel font takes its place, so LabelFont is not null after a
  // successful Open. Only a font the settings asked for earns a warning.
  if (!labelFont_) {
    if (!settings.fontPath.empty()) Log::Warning("Window: cannot load the font " + settings.fontPath.string());
    labelFont_ = panelFont_;
  } else {
    // A face with no file beside the regular one stays null.
    auto face = [&](std::initializer_list<const char*> suffixes) -> ImFont* {
      const std::filesystem::path p = FaceBeside(fontPath, suffixes);
      return p.empty() ? nullptr : io.Fonts->AddFontFromFileTTF(p.string().c_str(), kLabelFontPixels);
    };
    labelFaces_.bold = face({"-Bold"});
    labelFaces_.italic = face({"-Oblique", "-Italic"});
    labelFaces_.boldItalic = face({"-BoldOblique", "-BoldItalic"});
  }
  labelFaces_.regular = labelFont_;
  if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_)) {
    error = "cannot start ImGui for SDL";
    Close();
    return false;
  }
  // Recorded before the next step, so that Close also shuts this backend down if the OpenGL one
  // fails.
  sdlBackend_ = true;
  if (!ImGui_ImplOpenGL3_Init(kImGuiGlslVersion)) {
    error = "cannot start ImGui for OpenGL";
    Close();
    return false;
  }
  glBackend_ = true;
  return true;
}

void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

// In pixels, which can exceed WindowSize on a high-DPI display: 540 by 960 at a ratio of 2 is 1080
// by 1920.
void GlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

// SDL applies the interval to the current GL context and returns 0 on success, so false means that
// the interval was refused.
bool GlWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
