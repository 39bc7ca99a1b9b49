#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velonix {

class MaskEdBox;

// cobra1: the order value editor of billing. Shows one order's number and client and
// changes the two values billing uses: the client's (a19) and the billing-side courier
// value (moto). Nothing else of the order, and no ledger entry, is touched.
class cobra1 : public QDialog
{
    Q_OBJECT

public:
    explicit cobra1(QWidget *parent = nullptr);

    // The order as the billing grid listed it: its row, number and client, and its two
    // values as stored (empty ones shown "0,00").
    void setOrder(qint64 rowId, const QString &number, const QString &client,
                  const QString &clientValue, const QString &courierValue);
    // "Altera": writes what the operator changed of the two values, then closes.
    void altera();

    QLineEdit *A1;        // the order number, shown only
    QLineEdit *A2;        // the client, shown only
    MaskEdBox *a3;        // value to the client
    MaskEdBox *a4;        // courier value on the billing side
    QPushButton *Altera;
    QPushButton *Volta;

private:
    qint64 m_rowId = 0;
    QString m_storedClientValue;
    QString m_storedCourierValue;
};

} // namespace velonix
