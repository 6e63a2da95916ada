/*
 * Hands each request on to the network that made the unit, which also drives its state.
 */
#include "platform/services/AdUnit.hpp"

namespace bq {

AdUnit::AdUnit(AdNetwork& network, Kind kind, std::string unitId)
    : network_(&network), kind_(kind), unitId_(std::move(unitId)) {}

void AdUnit::load() { network_->load(*this); }
void AdUnit::show() { network_->show(*this); }
void AdUnit::hide() { network_->hide(*this); }

} // namespace bq
