// The page's address parameters: ?clock=SECONDS starts the game's clock at that time of day and
// moves it only by the notes played, as korvell-headless --clock does, so a play draws the same
// digits; ?square-pixels shows square pixels instead of the 4:3 picture.
const params = new URLSearchParams(window.location.search);

export const squarePixels = params.has('square-pixels');

// Seconds since midnight as korvell-headless reads --clock: digits, at most two decimals; -1 for
// the real time of day. Throws on any other text.
export function clockStart() {
  const text = params.get('clock');
  if (text === null) return -1;
  if (!/^(\d+\.?\d{0,2}|\.\d{1,2})$/.test(text)) {
    throw new Error('clock= takes seconds since midnight, such as 43200.5');
  }
  const [whole, fraction = ''] = text.split('.');
  const centiseconds = Number(whole || '0') * 100 + Number((fraction + '00').slice(0, 2));
  return (centiseconds % 8640000) / 100;
}
