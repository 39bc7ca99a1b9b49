#pragma once

class QApplication;
class QString;

namespace velonix {

// Brazilian Portuguese for the whole program: the locale (dates dd/mm/yyyy, money
// "1.234,50") and Qt's own translations, so standard buttons read "Sim", "Não",
// "Cancelar". Both programs call it right after creating the application.
void installPortuguese(QApplication &app);

// What both programs set up right after creating the application: its name (the
// settings and data locations follow it) and Portuguese. No display name is set: the
// desktop would append it to every window's caption, and the captions are the
// system's own texts.
void setUpApplication(QApplication &app, const QString &name);

} // namespace velonix
