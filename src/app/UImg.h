#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <array>

// The program's pictures, drawn in code: the banner of the header bar, the button pictures and
// the four state pictures of the status list.

// Index of each state picture: the integer value of an output file's status code.
enum ImagemEstado : int {
    EstadoDadosIncorretos = 0,  // orange shield with an exclamation point
    EstadoGeradoSucesso = 1,    // green shield with a white tick
    EstadoSendoPreenchido = 2,  // an input field with a text cursor
    EstadoNenhumaInformacao = 3 // red shield with a white cross
};

QPixmap DesenharImagemEstado(int indice, int lado = 16);
// The four state pictures in index order, as the status list's image list holds them.
QList<QIcon> ImagensEstado();

QPixmap DesenharBanner();    // 611 x 68, for the header bar
QPixmap DesenharBotaoSair(); // the exit button in the header
QPixmap DesenharBotaoGera(); // the side bar's button that opens the generation page
QPixmap DesenharBotaoGerarArquivos();
QPixmap DesenharBotaoCancelar();
QPixmap DesenharBotaoVisualizar();
QPixmap DesenharBotaoPasta();     // the folder button, 16 x 16
QPixmap DesenharBotaoLocalizar(); // the entity lookup button, 16 x 16

// A list of pictures of one size.
struct ListaImagens {
    QSize tamanho;
    QList<QPixmap> imagens;
};

// The image-list module created at start-up. It holds the program's pictures in eleven lists.
class TDMImg {
public:
    TDMImg();
    std::array<ListaImagens, 11> listas;
};

extern TDMImg* DMImg;
