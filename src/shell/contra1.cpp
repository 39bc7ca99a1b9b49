/*
 * Builds a dialog that shows a fixed agreement text, one list row for each line, with a bold
 * heading and a close button. agreementLines() holds the text in a static list, and the CONTRA1
 * constructor copies it into List1 once, so later work on the dialog never touches the shared
 * list. Everything is set up in the constructor: widgets first, then the layouts that place them,
 * then the fixed size and the calls that take the finished dialog. After that the only connection
 * made here is the button's click, which accepts the dialog. createContra1() hands the result to
 * callers as a plain QWidget.
 */
#include "contra1.h"

#include "fieldbehaviour.h"
#include "picturebutton.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velonix {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid and later calls cost nothing. Callers must treat it as shared: it is the same list
// for every dialog.
const QStringList &agreementLines()
{
    // Each entry becomes one row exactly as written. An empty QString() gives a blank row between
    // clauses, and the five leading spaces are the only indentation, so line breaks must be chosen
    // here by hand: a QListWidget does not wrap rows by default. The last entry pads with 72
    // spaces before its three stars, making 75 characters, which pushes the stars to the right.
    static const QStringList lines = {
        u"CONTRATO DE LICENÇA DE USO DE PROGRAMA DE COMPUTADOR - VELONIX"_s,
        QString(),
        u"1. DO OBJETO"_s,
        u"     Este contrato concede ao LICENCIADO o direito de usar o programa Velonix,"_s,
        u"     destinado à administração de escritórios de entregas por motocicleta:"_s,
        u"     cadastros, atendimento, contas, caixa, agenda e relatórios, conforme as"_s,
        u"     condições descritas a seguir."_s,
        QString(),
        u"2. DA LICENÇA"_s,
        u"     A licença é de uso, não exclusiva e intransferível. O programa continua"_s,
        u"     sendo propriedade do LICENCIANTE; o LICENCIADO adquire apenas o direito"_s,
        u"     de utilizá-lo em suas próprias atividades, no endereço informado na"_s,
        u"     contratação, sem poder sublicenciá-lo, alugá-lo, emprestá-lo ou"_s,
        u"     cedê-lo a terceiros, a qualquer título."_s,
        QString(),
        u"3. DAS CÓPIAS"_s,
        u"     O LICENCIADO pode fazer cópias do programa somente para instalação nas"_s,
        u"     estações do próprio escritório e para segurança. Toda cópia deve manter"_s,
        u"     este contrato e os avisos de direitos autorais. Cópias para terceiros"_s,
        u"     são proibidas."_s,
        QString(),
        u"4. DAS RESTRIÇÕES"_s,
        u"     É vedado ao LICENCIADO modificar, adaptar, traduzir, descompilar ou"_s,
        u"     desmontar o programa, bem como retirar ou alterar qualquer aviso de"_s,
        u"     propriedade. Também é vedado usar o programa para prestar serviços de"_s,
        u"     processamento de dados a terceiros. O uso em desacordo com esta cláusula"_s,
        u"     encerra a licença de pleno direito."_s,
        QString(),
        u"5. DA INSTALAÇÃO"_s,
        u"     O programa é instalado pelo LICENCIADO ou por técnico por ele indicado,"_s,
        u"     em equipamentos que atendam aos requisitos informados pelo LICENCIANTE."_s,
        u"     O funcionamento em equipamentos fora desses requisitos não é garantido."_s,
        u"     A pasta de dados pode ser compartilhada entre as estações do escritório."_s,
        QString(),
        u"6. DO SUPORTE TÉCNICO"_s,
        u"     O LICENCIANTE presta suporte técnico pela página de atendimento indicada"_s,
        u"     no programa, por telefone ou por correio eletrônico, em dias úteis e em"_s,
        u"     horário comercial, durante o período contratado. O suporte abrange"_s,
        u"     dúvidas de uso e correção de falhas do programa; não abrange problemas"_s,
        u"     de equipamentos, redes, sistema operacional ou programas de terceiros."_s,
        QString(),
        u"7. DAS ATUALIZAÇÕES"_s,
        u"     As novas versões que corrijam falhas são fornecidas sem custo durante o"_s,
        u"     período de suporte. Versões com novas funções podem ser oferecidas à"_s,
        u"     parte. Ao instalar uma nova versão, o LICENCIADO aceita as condições"_s,
        u"     que a acompanham."_s,
        QString(),
        u"8. DOS DADOS"_s,
        u"     Os dados cadastrados no programa (clientes, entregadores, fornecedores,"_s,
        u"     ordens de serviço, contas e agenda) pertencem ao LICENCIADO e ficam"_s,
        u"     gravados na pasta do programa, nos equipamentos do próprio LICENCIADO."_s,
        u"     O LICENCIANTE não recebe nem guarda esses dados. Cabe ao LICENCIADO"_s,
        u"     tratá-los conforme a legislação de proteção de dados pessoais e"_s,
        u"     controlar quem tem acesso ao programa, por meio de usuários e senhas."_s,
        QString(),
        u"9. DAS CÓPIAS DE SEGURANÇA"_s,
        u"     O LICENCIADO é responsável por fazer cópias de segurança dos seus dados"_s,
        u"     com regularidade. A opção de backup do programa grava uma cópia dentro"_s,
        u"     da própria pasta do programa; recomenda-se guardar também uma cópia da"_s,
        u"     pasta inteira em outro meio (CD, disco externo ou outro computador),"_s,
        u"     longe do equipamento principal."_s,
        QString(),
        u"10. DA RESPONSABILIDADE"_s,
        u"     O LICENCIANTE não responde por perdas de dados, lucros cessantes ou"_s,
        u"     danos indiretos decorrentes do uso ou da impossibilidade de uso do"_s,
        u"     programa, nem por falhas causadas por vírus, quedas de energia, defeitos"_s,
        u"     de equipamento ou operação indevida. Em qualquer caso, a responsabilidade"_s,
        u"     do LICENCIANTE fica limitada ao valor pago pela licença nos últimos doze"_s,
        u"     meses."_s,
        QString(),
        u"11. DA GARANTIA"_s,
        u"     O LICENCIANTE garante, por noventa dias contados da instalação, que o"_s,
        u"     programa funciona conforme a sua documentação. Nesse prazo, uma falha"_s,
        u"     comprovada será corrigida ou, não sendo possível, o valor da licença"_s,
        u"     será devolvido."_s,
        QString(),
        u"12. DA VIGÊNCIA E DA RESCISÃO"_s,
        u"     Este contrato vigora por prazo indeterminado a partir da instalação do"_s,
        u"     programa. O LICENCIADO pode encerrá-lo a qualquer tempo, deixando de"_s,
        u"     usar o programa e apagando as suas cópias. O descumprimento de qualquer"_s,
        u"     cláusula pelo LICENCIADO encerra a licença, sem prejuízo da reparação"_s,
        u"     dos danos causados."_s,
        QString(),
        u"13. DAS DISPOSIÇÕES GERAIS"_s,
        u"     A instalação ou o uso do programa significa a aceitação integral deste"_s,
        u"     contrato. Os casos omissos serão resolvidos de comum acordo entre as"_s,
        u"     partes. Fica eleito o foro da comarca do domicílio do LICENCIADO para"_s,
        u"     dirimir qualquer questão oriunda deste contrato, com renúncia de"_s,
        u"     qualquer outro, por mais privilegiado que seja."_s,
        QString(),
        u"Leia este contrato com atenção. Em caso de dúvida, procure o suporte técnico"_s,
        u"antes de usar o programa. Guarde uma cópia deste texto junto com os documentos"_s,
        u"da compra."_s,
        QString(),
        u"LICENCIANTE: Velonix Sistemas para Entregas - CNPJ 00.000.000/0000-00"_s,
        QString(),
        QString(72, u' ') + u"***"_s,
    };
    return lines;
}

// Every widget made here has the dialog as its parent, so Qt destroys them with it and no
// destructor is needed.
CONTRA1::CONTRA1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"CONTRA1"_s);
    setWindowTitle(u"Contrato"_s);
    // Fixed border, no minimise or maximise, no context-help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = new QLabel(u"Contrato de licença de uso."_s, this);
    Label1->setObjectName(u"Label1"_s);
    // font() gives the label's current font, and this is a copy of it: the bold setting reaches
    // the label only through setFont() below.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    SSCommand5 = new QToolButton(this);
    SSCommand5->setObjectName(u"SSCommand5"_s);
    // The button carries an icon and no text, so this name is what a screen reader can announce.
    SSCommand5->setAccessibleName(u"Fechar"_s);
    SSCommand5->setIcon(standardIcon(this, QStyle::SP_DialogCloseButton));
    // A 24-pixel icon in a 36-pixel button leaves (36 - 24) / 2 = 6 pixels on each side.
    SSCommand5->setIconSize(QSize(24, 24));
    SSCommand5->setFixedSize(36, 36);
    // With auto-raise off the button's frame is drawn all the time, not only under the mouse.
    SSCommand5->setAutoRaise(false);
    // accept() hides the dialog and ends a modal exec() with Accepted, while the title bar's close
    // button ends it with Rejected. Neither deletes the dialog, so that stays with its owner.
    connect(SSCommand5, &QToolButton::clicked, this, &QDialog::accept);

    List1 = new QListWidget(this);
    List1->setObjectName(u"List1"_s);
    List1->setAccessibleName(u"Texto do contrato"_s);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // No key or click can open an editor on a row, which keeps the agreement read only while a row
    // can still be selected.
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // addItems() makes one item for each string, in list order, so row numbers match the indexes
    // in agreementLines().
    List1->addItems(agreementLines());

    // This layout starts without a parent and is taken over by addLayout() below. The label's
    // stretch of 1 takes the spare width, which holds the button at the right edge.
    auto *top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(SSCommand5, 0, Qt::AlignRight | Qt::AlignTop);
    // Passing the dialog to the constructor installs this as its layout. In it only the list has a
    // stretch factor, so the list gets the height the heading row leaves.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(List1, 1);

    // The size is fixed before CenterForm() is called, so the dialog already has its final 640 by
    // 480 pixels at that point.
    setFixedSize(640, 480);
    FieldBehaviour::installDialog(this);
    CenterForm(this);
}

// Returns the dialog without showing it. When a parent is given, Qt would also destroy the dialog
// along with that parent if it still existed then.
QWidget *createContra1(QWidget *parent) { return new CONTRA1(parent); }

} // namespace velonix
