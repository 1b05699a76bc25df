#pragma once
// A listing over the in-memory console with the print output captured in a string.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/FileSystem.h"
#include "console/MemoryBackend.h"
#include "data/DataSetOps.h"
#include "report/Listing.h"
#include "report/Sections.h"

namespace veldo::test {

// The 58 observations of the built-in data set as the golden listings expect them, so that
// a regenerated table of the built-in data set does not silently change these goldens.
inline void useGoldenObservations(DataSet& ds) {
  static constexpr float kObs[58][2] = {
      {6.37f, 0.00483f}, {7.009f, 0.00652f}, {7.713f, 0.00865f}, {8.487f, 0.0113f},
      {9.339f, 0.0145f}, {10.28f, 0.0185f},  {11.31f, 0.0232f},  {12.44f, 0.0287f},
      {13.69f, 0.0352f}, {15.06f, 0.0428f},  {16.58f, 0.0515f},  {18.24f, 0.0614f},
      {20.07f, 0.0727f}, {22.09f, 0.0855f},  {24.3f, 0.0998f},   {26.74f, 0.116f},
      {29.43f, 0.133f},  {32.38f, 0.153f},   {35.63f, 0.175f},   {39.2f, 0.198f},
      {43.14f, 0.224f},  {47.47f, 0.252f},   {52.23f, 0.282f},   {57.48f, 0.314f},
      {63.24f, 0.349f},  {69.59f, 0.387f},   {76.58f, 0.427f},   {84.26f, 0.47f},
      {92.72f, 0.515f},  {102.0f, 0.563f},   {112.3f, 0.615f},   {123.5f, 0.669f},
      {135.9f, 0.726f},  {149.6f, 0.786f},   {164.6f, 0.849f},   {181.1f, 0.915f},
      {199.3f, 0.984f},  {219.3f, 1.06f},    {241.3f, 1.13f},    {265.5f, 1.21f},
      {292.1f, 1.29f},   {321.5f, 1.38f},    {353.7f, 1.47f},    {389.2f, 1.56f},
      {428.3f, 1.65f},   {471.3f, 1.75f},    {518.6f, 1.85f},    {570.6f, 1.96f},
      {627.9f, 2.06f},   {690.9f, 2.17f},    {760.3f, 2.29f},    {836.6f, 2.41f},
      {920.5f, 2.53f},   {1013.0f, 2.65f},   {1115.0f, 2.77f},   {1226.0f, 2.9f},
      {1350.0f, 3.04f},  {1485.0f, 3.17f}};
  ds.nPoints = ds.nPointsTotal = 58;
  for (int i = 0; i < 58; ++i) {
    ds.obsTime[static_cast<std::size_t>(i)] = kObs[i][0];
    ds.obsDrawdown[static_cast<std::size_t>(i)] = kObs[i][1];
  }
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

struct ReportHarness {
  ReportHarness() : ReportHarness(std::make_unique<MemoryBackend>()) {}

  MemoryBackend& keys;
  Console console;
  ListingChannel channel;
  ListingContext listing{channel, console};
  DataSet ds = makeDefaultDataSet();
  RunFlags flags;
  ReportContext ctx{listing, ds, flags};
  StringPrintOutput* print = nullptr;

  // Opens a print listing whose output is kept in print->text.
  void openPrint(std::string_view name = "DEFAULT") {
    auto out = std::make_unique<StringPrintOutput>();
    print = out.get();
    channel.printOutput = std::move(out);
    SOPINT(listing, kListPrint, name);
  }
  std::vector<std::string> printLines() const { return splitLines(print->text); }
  // The lines of page 1 after its heading block (heading and three empty lines).
  std::vector<std::string> body() const {
    auto lines = printLines();
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(4, lines.size()));
    return lines;
  }
  std::string row(int r) const { return console.readText(r, 0, kCols); }

 private:
  explicit ReportHarness(std::unique_ptr<MemoryBackend> mem)
      : keys(*mem),
        console(std::move(mem), std::make_unique<FileSystem>(FileSystem::mapEnvironment({}))) {
    test::useGoldenObservations(ds);
  }
};

}  // namespace veldo::test
