/*
 * Collects report callbacks in registration order, in a list built on first use so that static
 * initialisers elsewhere can fill it.
 */
#include "platform/core/ReportSections.hpp"

namespace bq {
namespace {

std::vector<ReportSections::Section>& sections() {
    static std::vector<ReportSections::Section> list;
    return list;
}

} // namespace

bool ReportSections::add(Section section) {
    sections().push_back(std::move(section));
    return true;
}

const std::vector<ReportSections::Section>& ReportSections::all() { return sections(); }

} // namespace bq
