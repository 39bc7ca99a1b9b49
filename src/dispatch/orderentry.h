#pragma once

#include "registerrecord.h"

#include <QString>

#include <optional>

namespace velonix {

// What the client search fills in the order window, by the button that opened it.
enum class ClientPickMode {
    Client = 1,   // the order's client, with its pick-up and delivery address
    PickUp = 2,   // the pick-up leg: address and telephone
    Delivery = 3, // the delivery leg: address and telephone
};

// The way other windows hand a choice to the open order window: the client search
// and the service price table call these instead of reaching into its fields.
class OrderEntry
{
public:
    virtual ~OrderEntry() = default;
    // Fills what the mode says from the client's record, then shows the client's
    // notes ("Obs. ...") when there are any.
    virtual void pickClient(ClientPickMode mode, const ClientRecord &client) = 0;
    // The service text and the price to the client.
    virtual void pickService(const QString &service, const QString &price) = 0;
};

// A service picked in the price table while no order window was open: the next
// order window applies it once it has loaded.
struct PendingService
{
    QString service;
    QString price;
};
void setPendingService(const PendingService &service);
std::optional<PendingService> takePendingService();

} // namespace velonix
