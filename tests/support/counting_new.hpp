// The counting operator new that the bench and the heap tests link in (each a binary of its own,
// since the replacement is process-wide): live bytes as malloc counts them (usable size, without
// its header), their high-water mark over a marked stretch, and the number of calls.
#pragma once

namespace qt::counting {

/// Bytes handed out by operator new and not yet given back.
long long liveBytes();
/// Calls of operator new (and new[]) so far.
unsigned long long calls();

/// Starts a high-water mark at the live bytes of now; peakBytes() follows it until endPeak().
void beginPeak();
void endPeak();
/// The most live bytes since the last beginPeak() (up to endPeak(), when that was called).
long long peakBytes();

} // namespace qt::counting
