#include "net/connection_reports.h"

#include <atomic>

namespace GamePlay {

namespace {
ConnectionReports gNoReports;
// Read by the network thread too (StageMovedTo).
std::atomic<ConnectionReports*> gReports{&gNoReports};
}  // namespace

void SetConnectionReports(ConnectionReports* reports) { gReports.store(reports ? reports : &gNoReports); }

ConnectionReports& GetConnectionReports() { return *gReports.load(); }

}  // namespace GamePlay
