#pragma once
// Chafa (libchafa, and the GLib it brings) loaded at run time, when the terminal front end
// starts: a scripted, headless or window run never pays for loading and setting up these
// libraries. The program is built against Chafa's headers; the calls go through
// the pointers loaded here.
//
// ChafaRender.cpp keeps calling the functions by their own names: each name below is, in
// namespace veldo, an object that forwards to the loaded pointer. An object (not a function)
// hides the header's global declaration from unqualified calls inside namespace veldo, so a
// call that is not in the list fails to link instead of linking the library again.

#include <chafa.h>

#include <string>

namespace veldo {

// clang-format off
#define VELDO_CHAFA_FUNCTIONS(X) \
  X(chafa_canvas_config_new) \
  X(chafa_canvas_config_unref) \
  X(chafa_canvas_config_set_geometry) \
  X(chafa_canvas_config_set_cell_geometry) \
  X(chafa_canvas_config_set_canvas_mode) \
  X(chafa_canvas_config_set_pixel_mode) \
  X(chafa_canvas_config_set_symbol_map) \
  X(chafa_canvas_config_set_fg_only_enabled) \
  X(chafa_canvas_config_set_work_factor) \
  X(chafa_canvas_new) \
  X(chafa_canvas_unref) \
  X(chafa_canvas_draw_all_pixels) \
  X(chafa_canvas_get_char_at) \
  X(chafa_canvas_print) \
  X(chafa_symbol_map_new) \
  X(chafa_symbol_map_unref) \
  X(chafa_symbol_map_add_by_tags) \
  X(chafa_term_db_get_default) \
  X(chafa_term_db_detect) \
  X(chafa_term_info_unref) \
  X(chafa_term_info_have_seq) \
  X(g_unichar_to_utf8) \
  X(g_string_free) \
  X(chafa_set_n_threads)
// clang-format on

struct ChafaLibrary {
#define VELDO_CHAFA_POINTER(name) decltype(&::name) name = nullptr;
  VELDO_CHAFA_FUNCTIONS(VELDO_CHAFA_POINTER)
#undef VELDO_CHAFA_POINTER
};

// Loads the library once (later calls answer at once); nullptr and the reason when it is
// not on this system or lacks a function.
const ChafaLibrary* loadChafa(std::string& error);
// The library, loaded on first use; a terminal picture cannot be made without it, so its
// absence ends the run with the reason on standard error.
const ChafaLibrary& chafa();

// The forwarding objects (see above).
#define VELDO_CHAFA_CALL(name)      \
  inline constexpr struct {         \
    template <class... A>           \
    auto operator()(A... a) const { \
      return chafa().name(a...);    \
    }                               \
  } name{};
VELDO_CHAFA_FUNCTIONS(VELDO_CHAFA_CALL)
#undef VELDO_CHAFA_CALL

}  // namespace veldo
