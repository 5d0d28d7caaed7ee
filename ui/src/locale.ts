// The page's one locale, for collation, case mapping and numbers shown to the user.

export const LOCALE = "fr-CA";

const grouped = new Intl.NumberFormat(LOCALE);

/** A count with the locale's digit grouping: 1234 → "1 234". */
export function formatCount(n: number): string {
  return grouped.format(n);
}
