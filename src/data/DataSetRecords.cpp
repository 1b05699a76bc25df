/*
 * Converts a data set and its run flags to and from fixed-size records in which position alone
 * identifies a value. A template for each part lists the fields in order, and the encode and
 * decode functions run it with a writer or a reader. The layout of part 3 depends on the number of
 * model parameters, which is stored in part 2, so part 2 has to be decoded first and its count
 * passed on. Encoders start from a zeroed record, which leaves the bytes they do not reach at
 * zero.
 */
#include "data/DataSetRecords.h"

#include <algorithm>

#include "data/RecordCodec.h"
#include "data/Units.h"

namespace veldo {

namespace {

// The first n values of an array (written from it or read into it).
template <class Io, class A>
void reals(Io& io, A& a, int n) {
  // There is no bounds check here: n must not exceed the array's size.
  for (int i = 0; i < n; ++i) io.f32(a[static_cast<std::size_t>(i)]);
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
  // The read is still needed, because it moves the reader past the tag to where the chain name
  // starts.
  r.text(tag);  // written, never checked
  r.text(chainName);
}

Record encodeEmptySlot() {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  // The name goes first, unlike in the header, because part 1 starts with the data set's name: an
  // empty slot read as part 1 shows "NONE" there.
  w.text(kEmptySlotName);
  w.text(FixedText<4>(kFileTag));
  return rec;
}

namespace {

// One list of the fields of each part, in their stored order, for both directions: Io is a
// RecordWriter (with const fields) or a RecordReader (with fields to fill), so the layout
// is written down once and the two directions cannot drift apart.

template <class Io, class D, class F, class B>
void part1Fields(Io& io, D& ds, F& flags, B& submitted) {
  io.text(ds.dataSetName);
  // This is a separate argument because the encoder takes the value from its caller and not from
  // flags; the decoder puts it into flags.submitted.
  io.logical(submitted);
  io.logical(flags.modelComputed);
  io.text(ds.testCode);
  io.f32(ds.obsRadius);
  // The arrays are stored at full capacity whatever nPoints says. That keeps the offsets of the
  // later fields fixed and preserves values beyond the count.
  reals(io, ds.obsTime, kMaxPoints);
  reals(io, ds.obsDrawdown, kMaxPoints);
  io.i16(ds.nPoints);
  io.f32(ds.casingRadius);
  io.f32(ds.reservedReal);
  io.i16(ds.nPointsTotal);
  io.logical(flags.equivalenceValid);
}

template <class Io, class D, class F>
void part2Fields(Io& io, D& ds, F& flags) {
  // Slot 20 of the parameters holds the four bytes of the model code.
  reals(io, ds.model.param, kParamSlots - 1);
  io.text(ds.model.modelCode);
  io.i16(ds.model.nParams);
  for (auto&& f : ds.model.paramFixed) io.logical(f);
  io.logical(ds.axes.altYLog);
  io.logical(ds.axes.altYDown);
  io.text(ds.client);
  io.text(ds.location);
  io.text(ds.county);
  io.text(ds.obsWellNo);
  io.text(ds.project);
  io.text(ds.testDate);
  reals(io, ds.calcDrawdown, kMaxPoints);
  io.logical(flags.resolutionValid);
  io.logical(flags.equivRequested);
  io.f32(ds.waterTable);
  io.f32(ds.pumpDuration);
  io.i16(ds.axes.xMinorCount);
  io.i16(ds.axes.yMinorCount);
  io.logical(ds.axes.xLog);
  io.logical(ds.axes.yLog);
  io.logical(ds.axes.yDown);
  io.logical(ds.axes.manualScale);
  io.f32(ds.axes.altYDivSize);
  io.i16(ds.axes.altYDivCount);
  io.f32(ds.axes.altYStart);
  io.f32(ds.axes.altYStep);
  io.i16(ds.axes.altYMinorCount);
}

// n: the number of model parameters, which sets the lengths of the result fields.
template <class Io, class D>
void part3Fields(Io& io, D& ds, int n) {
  io.f32(ds.testRate);
  io.f32(ds.wellDepth);
  io.f32(ds.aquiferThickness);
  io.f32(ds.fitError);
  io.f32(ds.fitErrorPercent);
  io.text(ds.aquiferName);
  // This is a packed triangle: 3 values for n = 2, 10 for n = 4. Fields behind it shift with n, so
  // decoding with another n than the encoder used misreads them.
  reals(io, ds.resolution, n * (n + 1) / 2);
  io.f32(ds.pumpScreenTop);
  io.f32(ds.pumpScreenBottom);
  io.f32(ds.obsScreenTop);
  io.f32(ds.obsScreenBottom);
  io.f32(ds.screenSpare[0]);
  io.f32(ds.screenSpare[1]);
  // The order of kUnitCodeFields is part of the file layout; rearranging that table would exchange
  // the units of stored data sets.
  for (const UnitCodeField& u : kUnitCodeFields) io.i16(ds.*u.code);
  auto& p = ds.plate;
  for (auto* v :
       {&p.borderLeft, &p.borderRight, &p.borderBottom, &p.borderTop, &p.dataLeft, &p.dataRight,
        &p.flowBottom, &p.flowTop, &p.dataBottom, &p.dataTop, &p.modelLeft, &p.modelRight,
        &p.modelBottom, &p.modelTop, &p.titleBlockSize, &p.shrinkFactor, &p.borderSpacing})
    io.f32(*v);
  io.i16(p.borderLines);
  io.text(p.plateLabel);
  io.logical(p.labelPlate);
  io.u8(ds.reservedByte);
  io.logical(p.draftCopy);
  io.logical(p.plotEquivalent);
  // Only the first n columns of the first 2n rows are stored: 8 values for n = 2, 32 for n = 4.
  for (int m = 0; m < 2 * n; ++m)
    for (int j = 0; j < n; ++j)
      io.f32(ds.eqModel[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)]);
  reals(io, ds.paramLow, n);
  reals(io, ds.paramHigh, n);
  reals(io, ds.eqModelError, 2 * n);
  io.text(ds.pumpWellNo);
}

template <class Io, class D>
void part4Fields(Io& io, D& ds) {
  reals(io, ds.flowTime, kMaxFlow);
  reals(io, ds.flowRate, kMaxFlow);
  io.i16(ds.nFlow);
  io.i16(ds.nFlowTotal);
  io.f32(ds.axes.xDivSize);
  io.f32(ds.axes.yDivSize);
  io.i16(ds.axes.xDivCount);
  io.i16(ds.axes.yDivCount);
  io.f32(ds.axes.xStart);
  io.f32(ds.axes.yStart);
  io.f32(ds.axes.xStep);
  io.f32(ds.axes.yStep);
}

}  // namespace

Record encodePart1(const DataSet& ds, const RunFlags& flags, bool submitted) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  part1Fields(w, ds, flags, submitted);
  return rec;
}

void decodePart1(const Record& rec, DataSet& ds, RunFlags& flags) {
  RecordReader r(rec);
  part1Fields(r, ds, flags, flags.submitted);
}

Record encodePart2(const DataSet& ds, const RunFlags& flags) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  part2Fields(w, ds, flags);
  return rec;
}

void decodePart2(const Record& rec, DataSet& ds, RunFlags& flags) {
  RecordReader r(rec);
  part2Fields(r, ds, flags);
  ds.model.param[kParamSlots - 1] = 0;  // its bytes are the model code
}

Record encodePart3(const DataSet& ds) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  // The decoder clamps in the same way, so both sides agree on the layout. A count of 7 is laid
  // out here as 4, although part 2 stores the 7 unchanged.
  part3Fields(w, ds, std::clamp<int>(ds.model.nParams, 0, kMaxModelParams));
  return rec;
}

void decodePart3(const Record& rec, DataSet& ds, int nParams) {
  RecordReader r(rec);
  part3Fields(r, ds, std::clamp(nParams, 0, kMaxModelParams));
}

Record encodePart4(const DataSet& ds) {
  Record rec = zeroRecord();
  RecordWriter w(rec);
  part4Fields(w, ds);
  return rec;
}

void decodePart4(const Record& rec, DataSet& ds) {
  RecordReader r(rec);
  part4Fields(r, ds);
}

}  // namespace veldo
