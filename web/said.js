// The words the game's screen shows, said: each line the program gives (as it changes on the
// screen) becomes a paragraph of the page's live region, which a screen reader reads out. The
// oldest go, so that the region holds the last screens' words only.
const kLines = 60;
const region = document.getElementById('said');

export function say(line) {
  const p = document.createElement('p');
  p.textContent = line;
  region.appendChild(p);
  while (region.childElementCount > kLines) region.firstElementChild.remove();
}
