! Merges a text, a value and a text into a 100-character line through
! gfortran's own run time, with the run-time format "(A," FMT ",A)", the
! reference for the plot-text merging routines.
!
! Reads three lines per request from standard input:
!   I <integer> <edit descriptor>        or   R <8 hex digits of the IEEE single> <edit descriptor>
!   <length of the first text> <first text>
!   <length of the second text> <second text>
! and writes "<iostat>|<the 100-character line>|".
program plot_text_oracle
  implicit none
  character(len=200) :: req, l1, l2
  character(len=100) :: line
  character(len=15) :: form
  character(len=9) :: fmt
  integer :: ios, iv, n1, n2, p, bits, nf
  real :: rv

  do
    read (*, '(A)', iostat=ios) req
    if (ios /= 0) exit
    read (*, '(A)') l1
    read (*, '(A)') l2
    p = index(req(3:), ' ') + 2
    fmt = adjustl(req(p + 1:))
    nf = max(1, len_trim(fmt))
    form = '(A,' // fmt(1:nf) // ',A)'
    p = index(l1, ' ')
    read (l1(1:p - 1), *) n1
    l1 = l1(p + 1:)
    p = index(l2, ' ')
    read (l2(1:p - 1), *) n2
    l2 = l2(p + 1:)
    line = ' '
    if (req(1:1) == 'I') then
      p = index(req(3:), ' ') + 1
      read (req(3:p), *) iv
      write (line, form, iostat=ios) l1(1:n1), iv, l2(1:n2)
    else
      read (req(3:10), '(Z8)') bits
      rv = transfer(bits, rv)
      write (line, form, iostat=ios) l1(1:n1), rv, l2(1:n2)
    end if
    write (*, '(I0,A,A,A)') ios, '|', line, '|'
  end do
end program plot_text_oracle
