/*
 * Gives every caller the same Session, built on first use.
 */
#include "session.h"

namespace velonix {

Session &Session::current()
{
    static Session session;
    return session;
}

} // namespace velonix
