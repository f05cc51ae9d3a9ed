// Graphics support: text in bitmap fonts and pictures on the screen.
#pragma once
