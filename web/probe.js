// The page's tests see what it does through a probe they install before it loads
// (tests/web/page_probe.js): an object at window.korvellProbe, told each event it has a
// method for. The page as it ships has none, and each telling is a check that finds none.
const probe = window.korvellProbe || null;

export function tell(what, ...details) {
  if (probe !== null && typeof probe[what] === 'function') probe[what](...details);
}
