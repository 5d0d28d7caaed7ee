/*
 * Collects timings in a fixed array and answers quantiles from a sorted copy, so the samples keep
 * the order in which they came. Negative values only raise the failure count and never enter a
 * quantile. With no valid timing the answer is -1, the same sign a failed timing has.
 */
#include "samples.h"

#include <stdlib.h>
#include <string.h>

void samples_add(Samples* samples, double value) {
  if (value < 0) {
    ++samples->failed;
  } else if (samples->count < (int)(sizeof samples->values / sizeof samples->values[0])) {
    samples->values[samples->count++] = value;
  }
}

static int ascending(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  /* Compares instead of subtracting: a difference of 0.4 cut to an int would make two values look
     equal. */
  return (x > y) - (x < y);
}

static double quantile(const Samples* samples, double q) {
  if (samples->count == 0) return -1;
  static Samples sorted;
  memcpy(&sorted, samples, sizeof sorted);
  qsort(sorted.values, (size_t)sorted.count, sizeof sorted.values[0], ascending);
  /* Takes the nearest rank without interpolating. For 200 values, 0.95 * 199 + 0.5 is 189.55, so
     index 189; for 4 values the median is index 2, the upper of the middle two. */
  return sorted.values[(int)(q * (sorted.count - 1) + 0.5)];
}

double samples_median(const Samples* samples) {
  return quantile(samples, 0.5);
}
double samples_p95(const Samples* samples) {
  return quantile(samples, 0.95);
}
