#include "x11_frame_hints.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvik {
namespace {

// The Motif window manager hints, as every X11 window manager still reads them.
struct MotifWmHints {
  std::uint32_t flags;
  std::uint32_t functions;
  std::uint32_t decorations;
  std::int32_t input_mode;
  std::uint32_t status;
};
constexpr std::uint32_t kMwmHintsFunctions = 1u << 0;
constexpr std::uint32_t kMwmHintsDecorations = 1u << 1;
constexpr std::uint32_t kMwmFunctionMove = 1u << 2;
constexpr std::uint32_t kMwmFunctionClose = 1u << 5;
constexpr std::uint32_t kMwmDecorationBorder = 1u << 1;
constexpr std::uint32_t kMwmDecorationTitle = 1u << 3;
constexpr std::uint32_t kMwmDecorationMenu = 1u << 4;

// Qt's hints allow resizing whatever the flags say; these allow moving and closing, with a
// title, a border and the window menu.
constexpr MotifWmHints kMoveAndClose = {
    kMwmHintsFunctions | kMwmHintsDecorations, kMwmFunctionMove | kMwmFunctionClose,
    kMwmDecorationBorder | kMwmDecorationTitle | kMwmDecorationMenu, 0, 0};

// The atoms, asked for at once: the X server answers them in one round trip.
enum AtomIndex { kMotifHints, kWindowType, kToolbarType, kNormalType, kAtoms };
constexpr std::array<const char*, kAtoms> kAtomNames = {"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE",
                                                        "_NET_WM_WINDOW_TYPE_TOOLBAR",
                                                        "_NET_WM_WINDOW_TYPE_NORMAL"};

std::array<xcb_atom_t, kAtoms> Atoms(xcb_connection_t* connection) {
  std::array<xcb_intern_atom_cookie_t, kAtoms> asked{};
  for (std::size_t i = 0; i < asked.size(); ++i) {
    asked[i] =
        xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(kAtomNames[i])), kAtomNames[i]);
  }
  std::array<xcb_atom_t, kAtoms> atoms{};
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, asked[i], nullptr), &std::free);
    atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  }
  return atoms;
}

}  // namespace

void AskForMoveAndCloseOnly(QWindow& window) {
  // The offscreen platform answers for X11 too, without a connection.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const auto id = xcb_window_t(window.winId());
  const std::array<xcb_atom_t, kAtoms> atoms = Atoms(connection);

  static_assert(sizeof(MotifWmHints) == 5 * sizeof(std::uint32_t));
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[kMotifHints], atoms[kMotifHints],
                      32, 5, &kMoveAndClose);
  // Openbox leaves minimising (and full screen) to every normal window whatever the Motif
  // hints say; to a toolbar it gives neither, and IceWM keeps a toolbar in its task bar and
  // window list. A window manager that knows no toolbars reads the type after it, as Qt
  // writes its own types.
  const std::array<xcb_atom_t, 2> types = {atoms[kToolbarType], atoms[kNormalType]};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atoms[kWindowType], XCB_ATOM_ATOM, 32,
                      std::uint32_t(types.size()), types.data());
  xcb_flush(connection);
}

}  // namespace orvik
