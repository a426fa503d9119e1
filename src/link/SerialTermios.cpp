/*
 * Sets and reads line settings on an open descriptor through the TCGETS2 and TCSETS2 ioctls. It
 * always starts from what the driver reports.
 */
#include "link/SerialTermios.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool ConfigureRawPort(int fd, quint32 baud) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) {
    return false;
  }
  tio.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CBAUD | (CBAUD << IBSHIFT));
  // BOTHER in both speed fields, the input one shifted by IBSHIFT, makes the driver take c_ispeed
  // and c_ospeed as plain bit rates.
  tio.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = baud;
  tio.c_ospeed = baud;
  // With both at 0, read returns at once with whatever is queued, possibly nothing.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  return ioctl(fd, TCSETS2, &tio) == 0;
}

quint32 ReadPortBaud(int fd) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) {
    return 0;
  }
  return tio.c_ispeed;
}

void FlushPort(int fd) {
  ioctl(fd, TCFLSH, TCIOFLUSH);
}
