#include "data/DataSetRecords.h"

#include <algorithm>

#include "data/RecordCodec.h"
#include "data/Units.h"

namespace veldo {

namespace {

template <std::size_t N>
void putReals(RecordWriter& w, const std::array<float, N>& a, int n) {
  for (int i = 0; i < n; ++i) w.f32(a[static_cast<std::size_t>(i)]);
}
template <std::size_t N>
void getReals(RecordReader& r, std::array<float, N>& a, int n) {
  for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i)] = r.f32();
}

Record zeroRecord() {
  Record rec{};
  rec.fill(0);
  return rec;
}

}  // namespace

Record encodeHeader(const FixedText<16>& chainName) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  w.text(FixedText<4>(kFileTag));
  w.text(chainName);
  return rec;
}

void decodeHeader(const Record& rec, FixedText<16>& chainName) {
  RecordReader r(rec);
  FixedText<4> tag;
  r.text(tag);  // written, never checked
  r.text(chainName);
}

Record encodeEmptySlot() {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  w.text(kEmptySlotName);
  w.text(FixedText<4>(kFileTag));
  return rec;
}

Record encodePart1(const DataSet& ds, const RunFlags& flags, bool submitted) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  w.text(ds.dataSetName);
  w.logical(submitted);
  w.logical(flags.modelComputed);
  w.text(ds.testCode);
  w.f32(ds.obsRadius);
  putReals(w, ds.obsTime, kMaxPoints);
  putReals(w, ds.obsDrawdown, kMaxPoints);
  w.i16(ds.nPoints);
  w.f32(ds.casingRadius);
  w.f32(ds.reservedReal);
  w.i16(ds.nPointsTotal);
  w.logical(flags.equivalenceValid);
  return rec;
}

void decodePart1(const Record& rec, DataSet& ds, RunFlags& flags) {
  RecordReader r(rec);
  r.text(ds.dataSetName);
  flags.submitted = r.logical();
  flags.modelComputed = r.logical();
  r.text(ds.testCode);
  ds.obsRadius = r.f32();
  getReals(r, ds.obsTime, kMaxPoints);
  getReals(r, ds.obsDrawdown, kMaxPoints);
  ds.nPoints = r.i16();
  ds.casingRadius = r.f32();
  ds.reservedReal = r.f32();
  ds.nPointsTotal = r.i16();
  flags.equivalenceValid = r.logical();
}

Record encodePart2(const DataSet& ds, const RunFlags& flags) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  // Slot 20 of the parameters holds the four bytes of the model code.
  putReals(w, ds.model.param, kParamSlots - 1);
  w.text(ds.model.modelCode);
  w.i16(ds.model.nParams);
  for (bool f : ds.model.paramFixed) w.logical(f);
  w.logical(ds.axes.altYLog);
  w.logical(ds.axes.altYDown);
  w.text(ds.client);
  w.text(ds.location);
  w.text(ds.county);
  w.text(ds.obsWellNo);
  w.text(ds.project);
  w.text(ds.testDate);
  putReals(w, ds.calcDrawdown, kMaxPoints);
  w.logical(flags.resolutionValid);
  w.logical(flags.equivRequested);
  w.f32(ds.waterTable);
  w.f32(ds.pumpDuration);
  w.i16(ds.axes.xMinorCount);
  w.i16(ds.axes.yMinorCount);
  w.logical(ds.axes.xLog);
  w.logical(ds.axes.yLog);
  w.logical(ds.axes.yDown);
  w.logical(ds.axes.manualScale);
  w.f32(ds.axes.altYDivSize);
  w.i16(ds.axes.altYDivCount);
  w.f32(ds.axes.altYStart);
  w.f32(ds.axes.altYStep);
  w.i16(ds.axes.altYMinorCount);
  return rec;
}

void decodePart2(const Record& rec, DataSet& ds, RunFlags& flags) {
  RecordReader r(rec);
  getReals(r, ds.model.param, kParamSlots - 1);
  ds.model.param[kParamSlots - 1] = 0;
  r.text(ds.model.modelCode);
  ds.model.nParams = r.i16();
  for (auto&& f : ds.model.paramFixed) f = r.logical();
  ds.axes.altYLog = r.logical();
  ds.axes.altYDown = r.logical();
  r.text(ds.client);
  r.text(ds.location);
  r.text(ds.county);
  r.text(ds.obsWellNo);
  r.text(ds.project);
  r.text(ds.testDate);
  getReals(r, ds.calcDrawdown, kMaxPoints);
  flags.resolutionValid = r.logical();
  flags.equivRequested = r.logical();
  ds.waterTable = r.f32();
  ds.pumpDuration = r.f32();
  ds.axes.xMinorCount = r.i16();
  ds.axes.yMinorCount = r.i16();
  ds.axes.xLog = r.logical();
  ds.axes.yLog = r.logical();
  ds.axes.yDown = r.logical();
  ds.axes.manualScale = r.logical();
  ds.axes.altYDivSize = r.f32();
  ds.axes.altYDivCount = r.i16();
  ds.axes.altYStart = r.f32();
  ds.axes.altYStep = r.f32();
  ds.axes.altYMinorCount = r.i16();
}

Record encodePart3(const DataSet& ds) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  const int n = std::clamp<int>(ds.model.nParams, 0, kMaxModelParams);
  w.f32(ds.testRate);
  w.f32(ds.wellDepth);
  w.f32(ds.aquiferThickness);
  w.f32(ds.fitError);
  w.f32(ds.fitErrorPercent);
  w.text(ds.aquiferName);
  putReals(w, ds.resolution, n * (n + 1) / 2);
  w.f32(ds.pumpScreenTop);
  w.f32(ds.pumpScreenBottom);
  w.f32(ds.obsScreenTop);
  w.f32(ds.obsScreenBottom);
  w.f32(ds.screenSpare[0]);
  w.f32(ds.screenSpare[1]);
  for (const UnitCodeField& u : kUnitCodeFields) w.i16(ds.*u.code);
  const PlotPlate& p = ds.plate;
  for (float v : {p.borderLeft, p.borderRight, p.borderBottom, p.borderTop, p.dataLeft,
                  p.dataRight, p.flowBottom, p.flowTop, p.dataBottom, p.dataTop, p.modelLeft,
                  p.modelRight, p.modelBottom, p.modelTop, p.titleBlockSize, p.shrinkFactor,
                  p.borderSpacing})
    w.f32(v);
  w.i16(p.borderLines);
  w.text(p.plateLabel);
  w.logical(p.labelPlate);
  w.u8(ds.reservedByte);
  w.logical(p.draftCopy);
  w.logical(p.plotEquivalent);
  for (int m = 0; m < 2 * n; ++m)
    for (int j = 0; j < n; ++j)
      w.f32(ds.eqModel[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)]);
  putReals(w, ds.paramLow, n);
  putReals(w, ds.paramHigh, n);
  putReals(w, ds.eqModelError, 2 * n);
  w.text(ds.pumpWellNo);
  return rec;
}

void decodePart3(const Record& rec, DataSet& ds, int nParams) {
  RecordReader r(rec);
  const int n = std::clamp(nParams, 0, kMaxModelParams);
  ds.testRate = r.f32();
  ds.wellDepth = r.f32();
  ds.aquiferThickness = r.f32();
  ds.fitError = r.f32();
  ds.fitErrorPercent = r.f32();
  r.text(ds.aquiferName);
  getReals(r, ds.resolution, n * (n + 1) / 2);
  ds.pumpScreenTop = r.f32();
  ds.pumpScreenBottom = r.f32();
  ds.obsScreenTop = r.f32();
  ds.obsScreenBottom = r.f32();
  ds.screenSpare[0] = r.f32();
  ds.screenSpare[1] = r.f32();
  for (const UnitCodeField& u : kUnitCodeFields) ds.*u.code = r.i16();
  PlotPlate& p = ds.plate;
  for (float* v : {&p.borderLeft, &p.borderRight, &p.borderBottom, &p.borderTop, &p.dataLeft,
                   &p.dataRight, &p.flowBottom, &p.flowTop, &p.dataBottom, &p.dataTop,
                   &p.modelLeft, &p.modelRight, &p.modelBottom, &p.modelTop, &p.titleBlockSize,
                   &p.shrinkFactor, &p.borderSpacing})
    *v = r.f32();
  p.borderLines = r.i16();
  r.text(p.plateLabel);
  p.labelPlate = r.logical();
  ds.reservedByte = r.u8();
  p.draftCopy = r.logical();
  p.plotEquivalent = r.logical();
  for (int m = 0; m < 2 * n; ++m)
    for (int j = 0; j < n; ++j)
      ds.eqModel[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)] = r.f32();
  getReals(r, ds.paramLow, n);
  getReals(r, ds.paramHigh, n);
  getReals(r, ds.eqModelError, 2 * n);
  r.text(ds.pumpWellNo);
}

Record encodePart4(const DataSet& ds) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  putReals(w, ds.flowTime, kMaxFlow);
  putReals(w, ds.flowRate, kMaxFlow);
  w.i16(ds.nFlow);
  w.i16(ds.nFlowTotal);
  w.f32(ds.axes.xDivSize);
  w.f32(ds.axes.yDivSize);
  w.i16(ds.axes.xDivCount);
  w.i16(ds.axes.yDivCount);
  w.f32(ds.axes.xStart);
  w.f32(ds.axes.yStart);
  w.f32(ds.axes.xStep);
  w.f32(ds.axes.yStep);
  return rec;
}

void decodePart4(const Record& rec, DataSet& ds) {
  RecordReader r(rec);
  getReals(r, ds.flowTime, kMaxFlow);
  getReals(r, ds.flowRate, kMaxFlow);
  ds.nFlow = r.i16();
  ds.nFlowTotal = r.i16();
  ds.axes.xDivSize = r.f32();
  ds.axes.yDivSize = r.f32();
  ds.axes.xDivCount = r.i16();
  ds.axes.yDivCount = r.i16();
  ds.axes.xStart = r.f32();
  ds.axes.yStart = r.f32();
  ds.axes.xStep = r.f32();
  ds.axes.yStep = r.f32();
}

}  // namespace veldo
