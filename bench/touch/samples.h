// Timings in milliseconds and their median and 95th percentile; a failed timing (negative)
// is counted apart.
#pragma once

typedef struct {
  double values[4096];
  int count, failed;
} Samples;

void samples_add(Samples* samples, double value);
double samples_median(const Samples* samples);
double samples_p95(const Samples* samples);
