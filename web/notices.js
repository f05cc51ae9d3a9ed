// The notice in the picture's place once the game has ended or failed: what happened, what the
// player can do, and the buttons for it. "Start afresh" is offered where the game's folder itself
// may be what fails.
import { deleteGameFolder } from './game-folder.js';
import { tell } from './probe.js';
import { backToTheGame, offerOnFailure, replaying } from './recordings.js';
import { fingerDown } from './screen.js';

const stage = document.getElementById('stage');
let ended = false;

export function hasEnded() {
  return ended;
}

export function failureOf(e) {
  return e && e.message ? e.message : String(e);
}

function showNotice(title, text, help, afresh) {
  ended = true;
  tell('gameEnded');
  stage.hidden = true;
  fingerDown(null);
  document.getElementById('notice-title').textContent = title;
  document.getElementById('notice-text').textContent = text;
  document.getElementById('notice-help').textContent = help;
  document.getElementById('start-afresh').hidden = !afresh;
  document.getElementById('start-again').textContent = replaying ? 'Back to your game' : 'Start again';
  document.getElementById('save-recording').hidden = true;
  document.getElementById('notice').hidden = false;
  document.getElementById('start-again').focus();
}

const kHelp = {
  refused: 'Allow site data for this site in the browser\'s settings (a private window may ' +
           'refuse it), then start again.',
  held: 'Close the other one, or play there; then start again here.',
  game: 'Start again tries once more. Start afresh deletes the game\'s folder kept in this ' +
        'browser, with your money, your cards and your colours, and the game begins as on a ' +
        'first visit.',
  replay: 'This recording cannot be replayed. Your game is as you left it.',
};

// kind: 'refused' (the browser refuses the page its site data), 'held' (another page has the
// game's folder), or none for every other failure, the game's own among them. A replay's failure
// (the recording refused) leads back to the player's game; the game's offers its recording.
export function showFailure(message, kind) {
  console.error(message);
  const help = kHelp[replaying ? 'replay' : kind] || kHelp.game;
  showNotice('The Korvell Lottery - error', message, help, help === kHelp.game);
  offerOnFailure();
}

export function showEnded() {
  if (replaying) {
    showNotice('The Korvell Lottery', 'The replay has ended.', '', false);
    return;
  }
  showNotice('The Korvell Lottery', 'The game has ended. Your money stays in this browser.', '',
             false);
}

document.getElementById('start-again').addEventListener('click', () => {
  if (replaying) backToTheGame();
  else window.location.reload();
});

const kAfreshQuestion =
    'Start afresh? This deletes the game\'s folder kept in this browser: your money, your ' +
    'cards and the colours you saved are lost for good. The game then begins as on a first ' +
    'visit, with 500.00 to play with and the first colours.';
document.getElementById('start-afresh').addEventListener('click', async () => {
  if (!window.confirm(kAfreshQuestion)) return;
  try {
    await deleteGameFolder();
  } catch (e) {
    showFailure(`cannot delete the game's folder: ${failureOf(e)}`, e && e.kind);
    return;
  }
  window.location.reload();
});
