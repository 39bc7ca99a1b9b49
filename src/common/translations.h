#pragma once

class QApplication;

namespace velonix {

// Brazilian Portuguese for the whole program: the locale (dates dd/mm/yyyy, money
// "1.234,50") and Qt's own translations, so standard buttons read "Sim", "Não",
// "Cancelar". Both programs call it right after creating the application.
void installPortuguese(QApplication &app);

} // namespace velonix
