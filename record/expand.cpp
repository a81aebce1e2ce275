#include "record/expand.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace vfoot::record {

Expanded Expand(const CompressedSource& source) {
  Expanded out;
  std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
  std::string input(ZSTD_DStreamInSize(), '\0');
  std::string chunk(ZSTD_DStreamOutSize(), '\0');
  std::size_t start = 0, end = 0;  // the bytes of `input` not yet given to the decoder
  std::size_t read = 0;
  // The decoder's own hint: the rest of the current block and the header of
  // the next. Given no more than that per call, a call that fails loses only
  // the block it failed in; everything it decoded before is already out
  // (the output of a call that fails is never reported).
  std::size_t want = ZSTD_initDStream(stream.get());
  for (;;) {
    if (start == end) {
      start = 0;
      end = source(input.data(), input.size());
      read += end;
      if (end == 0) {
        out.Problem = FileEndsEarly;
        return out;
      }
      if (read > MaxExpandedBytes) {
        out.Problem = "the file is larger than any match recording";
        return out;
      }
    }
    ZSTD_inBuffer in{input.data() + start, std::min(std::max<std::size_t>(want, 1), end - start), 0};
    const std::size_t had = out.Bytes.size();
    for (;;) {
      ZSTD_outBuffer o{chunk.data(), chunk.size(), 0};
      const std::size_t left = ZSTD_decompressStream(stream.get(), &o, &in);
      if (ZSTD_isError(left)) {
        out.Problem = std::string("the compressed data is damaged (") + ZSTD_getErrorName(left) + ")";
        return out;
      }
      out.Bytes.append(chunk.data(), o.pos);
      if (out.Bytes.size() > MaxExpandedBytes) {
        out.Problem = "the data expands beyond any match's size";
        return out;
      }
      if (left == 0) {
        start += in.pos;
        if (start < end || source(input.data(), 1) > 0) out.Problem = "bytes follow the end of the compressed data";
        return out;
      }
      want = left;
      // A full output may hold back more; otherwise the decoder wants input.
      if (o.pos < o.size) break;
    }
    if (in.pos == 0 && out.Bytes.size() == had) {
      out.Problem = "the compressed data is damaged (the decoder takes no more of it)";
      return out;
    }
    start += in.pos;
  }
}

}  // namespace vfoot::record
