#pragma once
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

namespace bq {

/// Sections of the exit report that belong to code above the engine, each added by its owner.
class ReportSections {
public:
    using Section = std::function<void(nlohmann::json&)>;
    static bool add(Section section);
    static const std::vector<Section>& all();
};

} // namespace bq

#define BQ_REPORT_SECTION_CAT2(a, b) a##b
#define BQ_REPORT_SECTION_CAT(a, b) BQ_REPORT_SECTION_CAT2(a, b)
/// Adds a section to the exit report: BQ_REPORT_SECTION(report) { report["thrown"] = ...; }
#define BQ_REPORT_SECTION(param)                                                                                       \
    static void BQ_REPORT_SECTION_CAT(bqReport_, __LINE__)(nlohmann::json&);                                           \
    [[maybe_unused]] static const bool BQ_REPORT_SECTION_CAT(bqReportAdded_, __LINE__) =                               \
        ::bq::ReportSections::add(&BQ_REPORT_SECTION_CAT(bqReport_, __LINE__));                                        \
    static void BQ_REPORT_SECTION_CAT(bqReport_, __LINE__)(nlohmann::json & param)
