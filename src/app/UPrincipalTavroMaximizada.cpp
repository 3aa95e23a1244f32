// The main window opens maximised. Maximising is the window manager's job; an X display without
// one (a bare Xvfb, a kiosk session) leaves the window at its restored size in a corner, so there
// the window is given the screen's working area itself.
#include "app/UPrincipalTavro.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The X client library that the Qt platform plugin has already loaded; never loaded here.
class BibliotecaXcb {
public:
    BibliotecaXcb() : alca_(dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {}
    ~BibliotecaXcb()
    {
        if (alca_)
            dlclose(alca_);
    }
    BibliotecaXcb(const BibliotecaXcb&) = delete;
    BibliotecaXcb& operator=(const BibliotecaXcb&) = delete;

    template <typename Funcao> Funcao* funcao(const char* nome) const
    {
        return alca_ ? reinterpret_cast<Funcao*>(dlsym(alca_, nome)) : nullptr;
    }

private:
    void* alca_;
};

struct LiberarResposta {
    void operator()(void* resposta) const { std::free(resposta); }
};

// An EWMH window manager announces itself with a check window named on the root window.
bool semGerenciadorDeJanelasX11()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* conexao = x11 ? x11->connection() : nullptr;
    const BibliotecaXcb xcb;
    auto* internAtom = xcb.funcao<decltype(xcb_intern_atom)>("xcb_intern_atom");
    auto* internAtomReply = xcb.funcao<decltype(xcb_intern_atom_reply)>("xcb_intern_atom_reply");
    auto* getSetup = xcb.funcao<decltype(xcb_get_setup)>("xcb_get_setup");
    auto* rootsIterator = xcb.funcao<decltype(xcb_setup_roots_iterator)>("xcb_setup_roots_iterator");
    auto* getProperty = xcb.funcao<decltype(xcb_get_property)>("xcb_get_property");
    auto* getPropertyReply = xcb.funcao<decltype(xcb_get_property_reply)>("xcb_get_property_reply");
    auto* valueLength = xcb.funcao<decltype(xcb_get_property_value_length)>("xcb_get_property_value_length");
    if (!conexao || !internAtom || !internAtomReply || !getSetup || !rootsIterator || !getProperty ||
        !getPropertyReply || !valueLength)
        return false;

    static const char kNome[] = "_NET_SUPPORTING_WM_CHECK";
    const std::unique_ptr<xcb_intern_atom_reply_t, LiberarResposta> atomo(
        internAtomReply(conexao, internAtom(conexao, 1, sizeof kNome - 1, kNome), nullptr));
    if (!atomo || atomo->atom == XCB_ATOM_NONE)
        return true;
    const xcb_screen_iterator_t telas = rootsIterator(getSetup(conexao));
    if (!telas.data)
        return false;
    const std::unique_ptr<xcb_get_property_reply_t, LiberarResposta> propriedade(getPropertyReply(
        conexao, getProperty(conexao, 0, telas.data->root, atomo->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return !propriedade || valueLength(propriedade.get()) <= 0;
}

} // namespace

void TfrmPrincipalTavro::mostrarMaximizada()
{
    if (semGerenciadorDeJanelasX11()) {
        if (const QScreen* tela = screen())
            setGeometry(tela->availableGeometry());
    }
    showMaximized();
}
